// The character layer's story: build (animal, shadow, suns, timers, touch), the animal's
// reactions, then the sun's gestures, waves and celebration.
#include "characters/animation_common_class.h"

#include <string>

#include "characters/character_table.h"
#include "characters/sun_moves.h"
#include "characters/track_sequence.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/random.h"
#include "shell/globals.h"
#include "shell/metrics.h"

using characters::TrackStep;

namespace {

constexpr int kBehindZ = 9;   // shadow and second sun
constexpr int kFrontZ = 10;   // animal and sun
// The skin and the looping animation share the spelling "Idle" but are separate names inside the
// skeleton; changing one does not call for changing the other.
constexpr const char* kSkin = "Idle";
constexpr const char* kIdleOnce = "Idle_EB";
constexpr const char* kIdleLoop = "Idle";

// Red, green and blue 0.1 at a quarter opacity: a dark, see-through copy of the figure.
constexpr float kShadowShade = 0.1f;
constexpr float kShadowAlpha = 0.25f;

// The scene kinds whose sun gestures on its own: Learn, Play, Pop and Count (not mode selection).
bool sunGesturesIn(int view) { return view == 1 || view == 2 || view == 3 || view == 11; }

// Every sound of the layer: a one-shot effect, muted only by the engine's effects volume.
void playOnce(const std::string& file) { eng::audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// The JSON and the atlas must share one base name: "x" loads x.json and x.atlas. Callers test the
// result for null before using it.
skel::SkeletonNodePtr loadSkeleton(const std::string& name) {
    return skel::SkeletonNode::create(name + ".json", name + ".atlas", 1.0f);
}

}   // namespace

std::shared_ptr<Animation_Common_Class> Animation_Common_Class::create() {
    return eng::create<Animation_Common_Class>();
}

bool Animation_Common_Class::init() {
    if (!Layer::init()) return false;
    eng::audio().stopAllEffects();
    // Must come before addCharacter(), which looks up the figure by this value; the later
    // reactions and their sounds use it too.
    character_ = characters::checkedCharacter(Which_Animation_Selected);
    addCharacter();
    addSuns();

    // The timer callbacks hold a bare this, so they are valid only while the layer exists.
    schedule([this](float) { Random_Animation_Play(); }, kReactionTimer, kReactionInterval);
    if (sunGesturesIn(VIEW_NO)) {
        schedule([this](float) { Sun_Animation_Play(); }, kSunGestureTimer, kSunGestureInterval);
        // Runs one gesture within init instead of leaving the first to the timer. It needs the
        // suns from addSuns(), and it clears their tracks, so in these scenes the gesture takes
        // over from the entrance run.
        Sun_Animation_Play();
    }
    listenForTouches();
    return true;
}

void Animation_Common_Class::addCharacter() {
    const characters::CharacterLook& look = characters::character(character_).look;
    const float sx = designScaleX();
    const float sy = designScaleY();
    animal_ = loadSkeleton(look.skeleton);
    shadow_ = loadSkeleton(look.skeleton);
    const float y = sy * look.y + characters::kStandingLift;
    // offsetX and the standing lift are added after scaling, so they do not grow with the screen:
    // with sx 2, animalX 100 and offsetX 10 the figure stands at 210, not 220.
    if (animal_) animal_->setPosition(sx * look.animalX + look.offsetX, y);
    if (shadow_) {
        shadow_->setPosition(sx * look.shadowX + look.offsetX, y);
        convert_to_shadow_vd(*shadow_);
    }
    // Both figures get the same skin, idle loop and scale, so the shadow matches the animal.
    // Either may have failed to load, and the other is still set up and added.
    for (skel::SkeletonNode* figure : {animal_.get(), shadow_.get()}) {
        if (figure == nullptr) continue;
        figure->setSkin(kSkin);
        figure->setAnimation(characters::kTrack, look.idle, true);
        figure->setScale(sx * look.scaleX, sy * look.scaleY);
    }
    if (shadow_) addChild(shadow_, kBehindZ);
    if (animal_) addChild(animal_, kFrontZ);
}

// Builds one sun at its home position with the entrance run started, or returns null when the
// skeleton does not load. The caller adds it to the layer, since the two suns go to different
// depths.
skel::SkeletonNodePtr Animation_Common_Class::makeSun(bool fromSetupPose) {
    auto sun = loadSkeleton(characters::sun::kSkeleton);
    if (!sun) return nullptr;
    if (fromSetupPose) sun->setToSetupPose();
    characters::playRun(sun.get(), characters::sun::kEntrance);
    shell::setDesignScale(*sun, characters::sun::kScale);
    sun->setPosition(shell::designPoint(characters::sun::kHomeX, characters::sun::kHomeY));
    return sun;
}

void Animation_Common_Class::addSuns() {
    sun_ = makeSun(false);
    if (sun_) addChild(sun_, kFrontZ);
    secondSun_ = makeSun(true);
    if (secondSun_) addChild(secondSun_, kBehindZ);
}

void Animation_Common_Class::listenForTouches() {
    // The layer only remembers where the finger is; it claims touches without swallowing them,
    // so the scene's own listeners still get every one.
    auto listener = std::make_shared<eng::TouchListener>();
    auto remember = [this](const eng::Touch& touch) { lastTouch_ = convertToNodeSpace(touch.getLocation()); };
    listener->onBegan = [remember](const eng::Touch& touch) {
        remember(touch);
        return true;
    };
    listener->onMoved = remember;
    listener->onEnded = remember;
    listener->swallow = false;
    addTouchListener(listener);
    // Dispatch is a switch on the director, not on this layer, so this turns touches on whatever
    // state it was left in.
    eng::director().setDispatchEnabled(true);
}

void Animation_Common_Class::convert_to_shadow_vd(skel::SkeletonNode& skeleton) {
    // The tint is set slot by slot on this one node, so the animal, loaded separately from the
    // same skeleton, keeps its colours.
    for (const std::string& slot : skeleton.slotNames())
        skeleton.setSlotColor(slot, kShadowShade, kShadowShade, kShadowShade, kShadowAlpha);
}

// --- the animal ---------------------------------------------------------------------------------

void Animation_Common_Class::Random_Animation_Play() {
    // One draw serves both figures, so animal and shadow show the same reaction.
    const characters::Reaction& reaction = characters::reactionFor(character_, eng::random32());
    if (reaction.withSound) playOnce(characters::reactionSound(character_));

    // After any reaction the Character idles on "Idle", whichever loop it started on.
    const TrackStep run[] = {{reaction.animation}, {kIdleOnce}, {kIdleLoop, true}};
    // A reaction may have no animation. With one, the run is reaction, Idle_EB, looping Idle, and
    // it replaces what is playing; without one, the null first step is cut off and Idle_EB and
    // Idle are queued behind the current animation. The sound depends on its own flag, not on this
    // one.
    const bool reacts = reaction.animation != nullptr;
    const std::span<const TrackStep> all(run);
    const std::span<const TrackStep> steps = reacts ? all : all.subspan(1);
    const auto start = reacts ? characters::RunStart::Replace : characters::RunStart::Queue;
    characters::playRun(animal_.get(), steps, start);
    characters::playRun(shadow_.get(), steps, start);
}

// --- the sun ------------------------------------------------------------------------------------

template <class Fn>
void Animation_Common_Class::forEachSun(Fn fn) {
    // Either sun may be missing, so the sun methods go through here instead of touching the
    // pointers themselves.
    for (skel::SkeletonNode* sun : {sun_.get(), secondSun_.get()})
        if (sun != nullptr) fn(*sun);
}

// Gestures and waves start from here: whatever ran before is cleared, and a sun left on the
// celebration stage returns to its home point.
void Animation_Common_Class::sendSunsHome() {
    const eng::Vec2 home = shell::designPoint(characters::sun::kHomeX, characters::sun::kHomeY);
    forEachSun([&](skel::SkeletonNode& sun) {
        sun.clearTracks();
        sun.setPosition(home);
    });
}

void Animation_Common_Class::Sun_Animation_Play() {
    sendSunsHome();
    // The remainder keeps the index inside the table, which must not be empty: with five gestures,
    // a draw of 12 would pick index 2. The pick is made outside the loop so both suns move alike.
    const characters::sun::Gesture& gesture =
        characters::sun::kGestures[eng::random32() % characters::sun::kGestures.size()];
    forEachSun([&](skel::SkeletonNode& sun) { characters::playRun(&sun, gesture.run); });
    playOnce(gesture.sound);
    // A looping gesture does not end by itself, so a one-time timer hands the suns to
    // Sun_idealAnim().
    if (gesture.loopsUntilIdle)
        scheduleOnce([this](float) { Sun_idealAnim(); }, kSunIdleTimer, characters::sun::kIdleReturnDelay);
}

// Leaves the positions alone: the gesture that set this timer had already sent the suns home.
void Animation_Common_Class::Sun_idealAnim() {
    forEachSun([](skel::SkeletonNode& sun) {
        sun.clearTracks();
        characters::playRun(&sun, characters::sun::kBackToIdle);
    });
}

void Animation_Common_Class::Sun_OnScoreAnim() {
    sendSunsHome();
    // The lowest bit picks wave 0 or 1, so the table needs at least two entries; a draw of 7 gives
    // 1.
    const auto& wave = characters::sun::kWaves[eng::random32() & 1u];
    forEachSun([&](skel::SkeletonNode& sun) { characters::playRun(&sun, wave); });
}

void Animation_Common_Class::Sun_Animation_Congratulation() {
    eng::audio().stopAllEffects();
    // Must precede scheduleOnce below, or the reset would be cancelled with the rest. It also
    // drops a pending return to idle, which would otherwise clear the celebration's tracks midway,
    // and the timers for reactions and gestures.
    unscheduleAllCallbacks();
    scheduleOnce([this](float) { Sun_Animation_Position_Reset(); }, kSunResetTimer,
                 characters::sun::kCelebrationLength);
    const eng::Vec2 stage = shell::designPoint(characters::sun::kStageX, characters::sun::kStageY);
    forEachSun([&](skel::SkeletonNode& sun) {
        sun.clearTracks();
        sun.setPosition(stage);
        characters::playRun(&sun, characters::sun::kCelebration);
    });
    // Played after stopAllEffects() above; the other way round, the celebration would silence its
    // own sound.
    playOnce(characters::sun::kCelebrationSound);
}

void Animation_Common_Class::Sun_Animation_Position_Reset() {
    // Clears callbacks set up while the celebration ran, so the gesture timer below is the only
    // one this layer has afterwards.
    unscheduleAllCallbacks();
    const eng::Vec2 home = shell::designPoint(characters::sun::kHomeX, characters::sun::kHomeY);
    forEachSun([&](skel::SkeletonNode& sun) {
        sun.setPosition(home);
        characters::playRun(&sun, characters::sun::kAfterCelebration);
    });
    // The animal's reactions stay off for the rest of the scene; only the sun comes back.
    schedule([this](float) { Sun_Animation_Play(); }, kSunGestureTimer, kSunGestureInterval);
}
