// view1_count: the Learn scene of the numbers. The numbers 1 to 10 come in order: the numeral
// floats in a soap bubble, the think cloud writes its name and a voice says it, and beside the
// bubble as many small objects as the number says float in a fixed pattern (count_layout.h). Each
// tapped object pops and the voice counts on; when all are counted and the finger is lifted they
// grow back and can be counted again. The next and previous buttons step without wrapping; a tap
// on a dimmed button changes nothing, so a count already begun can still be finished.
//
// The scene is the mode backdrop (kit/mode_backdrop.h) plus this content. Input is rationed by the
// dispatch switch (2.5 s after a step or a bubble pop), by busy marks on front layer 1 (2.0 s after
// a bubble pop, 1.2 s after an object pop: one touch counts one object), by the action counts of
// the bubble and the objects (they answer only while they run exactly one action), and by the
// think cloud's own 1.0 s mark.
#pragma once

#include <array>
#include <string_view>

#include "engine/label.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "kit/mode_backdrop.h"
#include "learn/count_layout.h"
#include "learn/item_sequence.h"
#include "learn/step_buttons.h"
#include "shell/navigation.h"

class view1_count : public eng::Layer {
public:
    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::Count); }

    // --- the number's story, in the order it runs ------------------------------------------------
    void displayNextObj();      // 0.5 s after a step: the numeral for the new number
    void bubbleEntryEffect();   // 0.1 s later (and at the build): cloud, bubble and objects come in
    void setBubblePos();        // draws the object picture and lays the objects out
    void objScaleOuEffect();    // the objects grow to their size and the count starts over
    void bubbleMoveEffect();    // 1.1 s later: label, name voice, wobble
    void generateLabel();       // writes the number's name and says it
    void convertCase() {}       // number names keep their case
    void bubbleAlphaTap();      // 0.45 s after a pop: the bubble grows back

    // --- for tests -------------------------------------------------------------------------------
    int shownNumber() const { return sequence_.itemPosition(); }
    int objectsShown() const { return objectsShown_; }
    int countedTaps() const { return countedTaps_; }
    int objectPicture() const { return objectPicture_; }
    int moveDirection() const { return moveDirection_; }
    const kit::ModeBackdrop& backdrop() const { return backdrop_; }
    eng::Sprite* numberBubble() const { return bubble_.get(); }
    eng::Sprite* numeralPicture() const { return numeral_.get(); }
    eng::Sprite* numeralCopy() const { return numeralCopy_.get(); }
    eng::Sprite* object(int index) const;   // 1 … 10
    eng::Label* numberLabel() const { return numberLabel_.get(); }
    eng::Sprite* nextButton() const { return buttons_.next(); }
    eng::Sprite* previousButton() const { return buttons_.previous(); }
    eng::Sprite* thinkCloud() const { return backdrop_.thinkCloud(); }

private:
    void addContent();
    void addBubble();
    void addObjects();

    bool onTouchBegan(eng::Vec2 p);
    void onTouchEnded();
    void tapStepButton(eng::Vec2 p);
    bool tapNumberBubble(eng::Vec2 p, bool& claimed);
    bool tapObjects(eng::Vec2 p, bool& claimed);
    void tapThinkCloud(eng::Vec2 p);
    bool isBusy() const;

    kit::ModeBackdrop backdrop_;
    learn::ItemSequence sequence_;   // the numbers in catalogue order: the position is the number
    int objectsShown_ = 0;
    int countedTaps_ = 0;
    int objectPicture_ = 0;
    int moveDirection_ = 0;
    unsigned cloudNarrationId_ = 0;
    eng::SpritePtr bubble_, numeral_, numeralCopy_;
    std::array<eng::SpritePtr, learn::kMaxCountObjects> objects_;
    eng::LabelPtr numberLabel_;
    learn::StepButtons buttons_;
};
