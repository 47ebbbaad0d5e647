// The texts the Learn scene writes in its think cloud: for letters the letter, "is for" and the
// letter's word ("N" "is for" "Note book"); for the other Categories the Item's name alone. The
// three labels are children of the cloud, so they pop up and are put away with it.
#pragma once

#include "engine/geometry.h"
#include "engine/label.h"
#include "engine/node.h"
#include "learn/item_sequence.h"

namespace learn {

inline constexpr eng::Color3B kLabelRed{255, 0, 0};

// A label in the think cloud's font, empty, scaled, placed at (W / xDivisor, H / yDivisor) of the
// cloud's content size and added to it. Null (with the engine's log line) if the label cannot be
// made.
eng::LabelPtr addCloudLabel(eng::Node& cloud, float fontSize, eng::Color3B color, float xDivisor, float yDivisor);

class LearnLabels {
public:
    // Adds the three labels to the cloud. Without letters the letter and "is for" labels are
    // hidden for good, and the name label sits in the cloud's middle.
    void addTo(eng::Node& cloud, bool letters);

    // Writes the shown Item's texts (the letter, "is for" and the word for letters; the name
    // otherwise), every text through the translation hook.
    void write(const ItemSequence& sequence);
    // Empties all three while the cloud is away.
    void clear();

    eng::Label* letter() const { return letter_.get(); }
    eng::Label* isFor() const { return isFor_.get(); }
    eng::Label* name() const { return name_.get(); }

private:
    eng::LabelPtr letter_, isFor_, name_;
};

}   // namespace learn
