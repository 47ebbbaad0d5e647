// view1: the Learn scene of every Category but the numbers. One Item at a time floats in a soap
// bubble (for letters a second bubble holds the picture of the letter's word), the think cloud
// above writes its name and a voice says it; the next and previous buttons walk the Category
// without wrapping, and a tapped bubble pops, its picture spins, and it grows back. In the named
// Categories the third pop of an Item sends its bubble on a slow wander.
//
// The scene is the mode backdrop (kit/mode_backdrop.h) plus this content. Input is rationed by the
// dispatch switch (3.0 s after a step, 1.2 s after a pop), by the Item bubble's action count (the
// buttons and a pop answer only while it runs exactly one action: its growth, wobble or wander)
// and by the think cloud's own 2.0 s mark.
#pragma once

#include <string_view>

#include "engine/scene.h"
#include "engine/sprite.h"
#include "kit/mode_backdrop.h"
#include "learn/item_sequence.h"
#include "learn/learn_labels.h"
#include "learn/step_buttons.h"
#include "shell/navigation.h"

class view1 : public eng::Layer {
public:
    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::Learn); }

    // --- the Item's story, in the order it runs --------------------------------------------------
    void displayNextObj();      // at the build and 0.2 s after a step: the next Item's pictures
    void genRndmObj();          // draws the Item in random order
    void bubbleEntryEffect();   // 0.1 s later: the bubbles grow in
    void bubbleMoveEffect();    // 1.1 s later: labels, letter case, wobble
    void generateLabel();       // the labels of the shown Item (the position, or the drawn Item)
    void convertCase();         // the name label in the letter case (language 13 only)
    void sndName();             // 0.1 s after the labels, and after a cloud tap: says the name
    void changeBubbleEff();     // the wander, after the third pop in a named Category
    void bubbleAlphaTap();      // 0.45 s after a pop: the Item bubble grows back
    void bubbleObjTap();        // 0.45 s after a pop: the word bubble grows back

    // --- for tests -------------------------------------------------------------------------------
    const learn::ItemSequence& sequence() const { return sequence_; }
    int tapCount() const { return tapCount_; }
    int moveDirection() const { return moveDirection_; }
    const kit::ModeBackdrop& backdrop() const { return backdrop_; }
    const learn::LearnLabels& labels() const { return labels_; }
    eng::Sprite* itemBubble() const { return itemBubble_.get(); }
    eng::Sprite* itemPicture() const { return itemPicture_.get(); }
    eng::Sprite* itemCopy() const { return itemCopy_.get(); }
    eng::Sprite* wordBubble() const { return wordBubble_.get(); }
    eng::Sprite* wordPicture() const { return wordPicture_.get(); }
    eng::Sprite* wordCopy() const { return wordCopy_.get(); }
    eng::Sprite* nextButton() const { return buttons_.next(); }
    eng::Sprite* previousButton() const { return buttons_.previous(); }
    eng::Sprite* thinkCloud() const { return backdrop_.thinkCloud(); }

private:
    void addContent();
    void addBubbles();
    void showFirstItem();
    void showItemPictures();

    bool onTouchBegan(eng::Vec2 p);
    void onTouchEnded();
    bool tapStepButton(eng::Vec2 p);
    bool tapWordBubble(eng::Vec2 p);
    bool tapItemBubble(eng::Vec2 p);
    bool tapThinkCloud(eng::Vec2 p);
    void playTapSound(const std::string& file) const;

    kit::ModeBackdrop backdrop_;
    learn::ItemSequence sequence_;
    learn::LearnLabels labels_;
    learn::StepButtons buttons_;
    int tapCount_ = 0;
    int moveDirection_ = 0;
    eng::SpritePtr itemBubble_, itemPicture_, itemCopy_;
    eng::SpritePtr wordBubble_, wordPicture_, wordCopy_;
};
