// The Pop scene's story: build (backdrop, pop burst, the first launch and the 15 s cycle), the
// launches, the taps.
#include "pop/bubble_pop.h"

#include "characters/animation_common_class.h"
#include "characters/character_views.h"
#include "content/catalogue.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "settings/setting_panel.h"
#include "shell/globals.h"
#include "shell/metrics.h"
#include "shell/screen_scene.h"

namespace {

constexpr const char* kPopBurst = "Bubble_Particle.plist";
// Above the z-orders 1 to 3 that the tracks give their bubbles, so the burst draws over the bubble
// it replaces.
constexpr int kPopBurstZOrder = 100;

}   // namespace

eng::ScenePtr Bubble_Pop::scene() { return shell::sceneWith<Bubble_Pop>(); }

// --- build ---------------------------------------------------------------------------------------

bool Bubble_Pop::init() {
    if (!Layer::init()) return false;
    backdrop_.build(*this, {.row = kit::kPopBackdrop,
                            .layers = kit::layersInto(stng_view3, animView3),
                            .content = [this] { addContent(); },
                            .touchBegan = [this](eng::Vec2 p) { return onTouchBegan(p); }});
    return true;
}

void Bubble_Pop::addContent() {
    addPopBurst();
    // Set before the first launch, which draws its slot from this count. With 0 the timer below
    // still runs, but launch() turns each call away.
    itemCount_ = content::itemCount(which_Level);
    if (itemCount_ == 0) eng::logLine("main", "Bubble_Pop: no Category chosen; no bubbles are sent");
    launch(0);
    schedule([this](float) { launch(0); }, std::string(pop::launcher(0).name), pop::kCycleSeconds);
}

void Bubble_Pop::addPopBurst() {
    popBurst_ = eng::ParticleSystem::create(kPopBurst);
    if (!popBurst_) return;
    popBurst_->setRemoveWhenDone(false);   // kept and restarted for every pop
    popBurst_->setScale(designScaleMean());
    addChild(popBurst_, kPopBurstZOrder);
    // Keeps the system quiet until Bubble_Particle() restarts it at the first pop.
    popBurst_->stopSystem();
}

// --- launches ------------------------------------------------------------------------------------

void Bubble_Pop::launch(int index) {
    // The itemCount_ test comes before the follow-ups are scheduled, so an empty Category starts
    // no chain of waves, and it keeps the modulo below from dividing by zero.
    if (index < 0 || index >= pop::kLauncherCount || itemCount_ == 0) return;
    // The target is captured by value because next is a loop reference, gone by the time the timer
    // fires.
    for (const pop::FollowUp& next : pop::followUps(index))
        scheduleOnce([this, to = next.launcher](float) { launch(to); }, std::string(pop::launcher(next.launcher).name),
                     next.afterSeconds);
    // The remainder runs from 0 to itemCount_ - 1 and the added 1 makes it a slot: with 20 Items a
    // draw of 47 gives 7, so slot 8.
    const int slot = static_cast<int>(eng::random32() % static_cast<std::uint32_t>(itemCount_)) + 1;
    launchers_[static_cast<std::size_t>(index)].send(*this, which_Level, slot, pop::track(pop::launcher(index).track));
}

eng::Sprite* Bubble_Pop::sentPicture(int launcher) const {
    if (launcher < 0 || launcher >= pop::kLauncherCount) return nullptr;
    return launchers_[static_cast<std::size_t>(launcher)].current();
}

int Bubble_Pop::currentIndex(int launcher) const {
    if (launcher < 0 || launcher >= pop::kLauncherCount) return 0;
    return launchers_[static_cast<std::size_t>(launcher)].currentSlot();
}

// --- taps ----------------------------------------------------------------------------------------

bool Bubble_Pop::onTouchBegan(eng::Vec2 p) {
    if (backdrop_.tapBackButton(p)) return true;
    const int hit = findPoppable(p);
    if (hit < 0) return true;   // a miss is claimed and says nothing
    popBubble(hit, p);
    return false;
}

// Tracks are tried in falling z-order (3, 2, 1) and the first with a hit ends the search. Within a
// track the slot decides, not the drawing order: hits with slots 5, 2 and 2 in waves 1, 2 and 3
// pop wave 2.
int Bubble_Pop::findPoppable(eng::Vec2 p) const {
    for (pop::TrackId track : {pop::TrackId::Right, pop::TrackId::Middle, pop::TrackId::Left}) {
        int best = -1;
        for (int wave = 1; wave <= pop::kWaveCount; ++wave) {
            const int index = pop::launcherIndex(track, wave);
            const pop::LauncherPictures& pictures = launchers_[static_cast<std::size_t>(index)];
            const eng::Sprite* picture = pictures.current();
            if (picture == nullptr || !pop::isPoppable(*picture, p)) continue;
            // Strictly lower: on equal slots the earlier wave keeps the bubble.
            if (best < 0 || pictures.currentSlot() < currentIndex(best)) best = index;
        }
        if (best >= 0) return best;
    }
    return -1;
}

// Expects a launcher from findPoppable(), which returns only one that has a current picture, so
// the dereference holds.
void Bubble_Pop::popBubble(int launcher, eng::Vec2 at) {
    pop::popPicture(*sentPicture(launcher));
    if (is_sndON) sayName(currentIndex(launcher));
    Bubble_Particle(at);
}

// A new name cuts the one before it short, so names never pile up under quick taps.
void Bubble_Pop::sayName(int slot) {
    eng::AudioEngine& audio = eng::audio();
    if (lastNameSound_ != 0) audio.stopEffect(lastNameSound_);
    lastNameSound_ = audio.playEffect(content::popNameSound(which_Level, slot), false, 1.0f, 0.0f, 1.0f);
}

// One system serves every pop, so a second tap during a burst moves it instead of adding another.
// If it could not be created, pops go without a burst.
void Bubble_Pop::Bubble_Particle(eng::Vec2 position) {
    if (!popBurst_) return;
    popBurst_->setPosition(position);
    popBurst_->resetSystem();
}
