// Bubble_Pop: the Pop mode scene. The chosen Category's Items ride in bubbles that rise from below
// the character along three winding tracks, a new one every 1 to 2 seconds, without end; a tapped
// bubble pops with a small burst and the Item's name is spoken. No score, no level: the child
// leaves by the back button or the back key, to the mode selection.
//
// The scene is the mode backdrop (kit/mode_backdrop.h) plus its own content: the twelve launchers
// (launchers.h) flying the tracks (bubble_tracks.h) with pictures they reuse
// (launcher_pictures.h), and one pop burst reused for every pop. Nothing in it grows while it
// runs: however long a child stays, the layer holds the same nodes.
#pragma once

#include <array>

#include "engine/particles.h"
#include "engine/scene.h"
#include "kit/mode_backdrop.h"
#include "pop/launcher_pictures.h"
#include "pop/launchers.h"
#include "shell/navigation.h"

class Bubble_Pop : public eng::Layer {
public:
    static eng::ScenePtr scene();
    bool init() override;
    std::string_view className() const override { return shell::screenName(shell::Screen::Pop); }

    // One launch of launcher 0 … 11 (pop::launcher(i).name: Column_Bubbles_Right_1 …
    // Column_Bubbles_Left_4): a random Item of the Category sets off along the launcher's track;
    // a right launcher also schedules the rest of its wave and the next wave.
    void launch(int launcher);
    // Moves the pop burst to `position` (layer coordinates) and restarts it.
    void Bubble_Particle(eng::Vec2 position);

    // --- for tests -----------------------------------------------------------------------------
    const kit::ModeBackdrop& backdrop() const { return backdrop_; }
    int itemCount() const { return itemCount_; }
    // The picture the launcher sent last (null before its first launch) and its slot (0 before).
    eng::Sprite* sentPicture(int launcher) const;
    int currentIndex(int launcher) const;
    eng::ParticleSystem* popBurst() const { return popBurst_.get(); }

private:
    void addContent();
    void addPopBurst();
    // Whether the touch is claimed: a popped bubble lets it through, anything else keeps it.
    bool onTouchBegan(eng::Vec2 p);
    // The launcher whose bubble a tap at `p` pops: right over middle over left, then the lower
    // slot, then the earlier wave. -1 when none.
    int findPoppable(eng::Vec2 p) const;
    void popBubble(int launcher, eng::Vec2 at);
    void sayName(int slot);

    kit::ModeBackdrop backdrop_;
    std::array<pop::LauncherPictures, pop::kLauncherCount> launchers_;
    int itemCount_ = 0;
    unsigned lastNameSound_ = 0;
    eng::ParticleSystemPtr popBurst_;
};
