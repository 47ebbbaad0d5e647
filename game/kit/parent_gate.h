// The grown-ups' gate in front of whatever leaves the game or cannot be undone: a link to a web
// page, clearing a score table, the settings of a game set up for a small child. A panel asks for
// three digits written as words ("Tap seven, two, nine") on a row of the digits 1 to 9; the three
// in order pass it, any other digit or the close button shuts it. A child who cannot read yet
// passes it by chance once in 729 tries, and every tap on the screen goes to the panel while it is
// open, so nothing beneath it reacts.
//
//   kit::openParentGate(*this, [] { eng::openUrl(address); });
#pragma once

#include <functional>
#include <memory>

#include "engine/node.h"

namespace kit {

inline constexpr int kParentGateZOrder = 30000;   // above every piece of a screen, the particles included

class ParentGate : public eng::Node {
public:
    // The digits asked for, in order (each 1 to 9).
    const int* question() const { return question_; }
    // Where the digit's key and the close button sit, in the gate's space (its parent's).
    eng::Vec2 keyPlace(int digit) const;
    eng::Vec2 closePlace() const;
    bool isOpen() const { return open_; }

private:
    friend ParentGate* openParentGate(eng::Node& parent, std::function<void()> passed);
    void build(std::function<void()> passed);
    void touched(eng::Vec2 at);
    void shut();

    std::function<void()> passed_;
    int question_[3] = {1, 1, 1};
    int entered_ = 0;
    bool open_ = false;
};

// Whether the settings screen, too, sits behind the gate: a host choice for a game set up for a
// small child (the desktop's kiosk mode, or a parent's option); off unless a host turns it on.
void setSettingsBehindGate(bool behind);
bool settingsBehindGate();

// Opens a gate on `parent` (a screen's layer) unless one is open there already; `passed` runs once
// the right digits are tapped, after the gate has gone. Returns the gate (null when one was open).
ParentGate* openParentGate(eng::Node& parent, std::function<void()> passed);

}   // namespace kit
