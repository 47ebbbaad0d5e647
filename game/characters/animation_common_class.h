// Animation_Common_Class: the character layer of the mode scenes and of the mode selection
// screen. It holds the chosen Character (Which_Animation_Selected) with a dark translucent shadow
// of it, and a sun in the upper left drawn twice (a second sun just behind the first; every sun
// call drives both alike). It keeps them alive on its own timers: every 10 s the animal plays a
// random reaction, and in the mode scenes (VIEW_NO 1, 2, 3, 11) the sun plays a random gesture
// every 20 s. The Play scene also makes the sun wave at each point and celebrate each level.
//
//   VIEW_NO = 2;
//   auto characters = Animation_Common_Class::create();
//   addChild(characters);
//   animView2 = characters;
//
// The scenes reach into the layer: they hide the suns or the animal and its shadow, change the
// layer's z-order, and cancel its timers (all of them, or the sun's gesture timer alone). The
// animal, shadow and suns may be null only if a skeleton could not be made at all; every call
// here skips a missing one.
#pragma once

#include <memory>
#include <string_view>

#include "engine/geometry.h"
#include "engine/scene.h"
#include "skeleton/skeleton_node.h"

class Animation_Common_Class : public eng::Layer {
public:
    // Timer keys, for the scenes that cancel one of the layer's timers.
    static constexpr const char* kReactionTimer = "Random_Animation_Play";          // every 10 s
    static constexpr const char* kSunGestureTimer = "Sun_Animation_Play";           // every 20 s
    static constexpr const char* kSunIdleTimer = "Sun_idealAnim";                   // once, after a looping gesture
    static constexpr const char* kSunResetTimer = "Sun_Animation_Position_Reset";   // once, after a celebration
    static constexpr float kReactionInterval = 10;
    static constexpr float kSunGestureInterval = 20;

    // The built layer, ready to be added to a scene with no z-order of its own; null if the
    // layer itself cannot be initialised.
    static std::shared_ptr<Animation_Common_Class> create();
    bool init() override;
    std::string_view className() const override { return "Animation_Common_Class"; }

    // One random reaction of the animal and its shadow, with its sound for some draws.
    void Random_Animation_Play();
    // One random gesture of the suns, from their home place.
    void Sun_Animation_Play();
    // The suns' return to their idle loop.
    void Sun_idealAnim();
    // A short wave of the suns, from their home place.
    void Sun_OnScoreAnim();
    // The level celebration: every timer of the layer cancelled (the animal's reactions for the
    // rest of the scene), the suns looping their celebration in the middle of the screen, and
    // Sun_Animation_Position_Reset 3.5 s later.
    void Sun_Animation_Congratulation();
    // The suns back home after a celebration, their gestures every 20 s again.
    void Sun_Animation_Position_Reset();

    // Paints every slot of `skeleton` that its data declares in the shadow colour.
    static void convert_to_shadow_vd(skel::SkeletonNode& skeleton);

    // The sun gestures' timer alone (the animal goes on reacting).
    void cancelSunGestures() { unschedule(kSunGestureTimer); }

    skel::SkeletonNode* animal() const { return animal_.get(); }
    skel::SkeletonNode* shadow() const { return shadow_.get(); }
    skel::SkeletonNode* sun() const { return sun_.get(); }
    skel::SkeletonNode* secondSun() const { return secondSun_.get(); }
    // The Character shown, 1 … 9 (Which_Animation_Selected as it was at the build, or 1 when it
    // was out of range).
    int characterIndex() const { return character_; }
    // The latest touch, in this layer's space.
    eng::Vec2 lastTouch() const { return lastTouch_; }

private:
    void addCharacter();
    void addSuns();
    void listenForTouches();
    skel::SkeletonNodePtr makeSun(bool fromSetupPose);
    // Calls `fn` on each sun that exists.
    template <class Fn>
    void forEachSun(Fn fn);
    void sendSunsHome();

    int character_ = 1;
    skel::SkeletonNodePtr animal_;
    skel::SkeletonNodePtr shadow_;
    skel::SkeletonNodePtr sun_;
    skel::SkeletonNodePtr secondSun_;
    eng::Vec2 lastTouch_;
};
