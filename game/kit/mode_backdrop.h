// The mode backdrop: what the four mode scenes (Learn `view1`, Count `view1_count`, Play
// `view2_LetsPlay`, Pop `Bubble_Pop`) open with and share. A scene is its own content plus one call
// of build(): the backdrop draws one of six themes (two back layers, two drifting clouds and their
// shadow, two front layers with the character layer between them, the theme's music), adds the
// top strip, the setting panel and the character layer, the back button and (Learn, Count, Play)
// the think cloud, then lets the scene add its own content, and finishes with the ambient bubbles,
// the back key 3.0 s later and the touch listener. The scenes differ only by their row of
// kBackdropRows, given as data.
//
// The setting panel and the character layer live in layers above this one, so the scene hands
// over their factories; layersInto() makes them from the scene's process-wide references, which
// are weak, so a reference of a scene that has gone reads as absent.
//
//   class view1 : public eng::Layer {
//       kit::ModeBackdrop backdrop_;
//       bool init() override {
//           if (!Layer::init()) return false;
//           backdrop_.build(*this, {.row = kit::kLearnBackdrop,
//                                   .layers = kit::layersInto(stng_view1, animView1),
//                                   .content = [this] { addBubbles(); addButtons(); },
//                                   .touchBegan = [this](eng::Vec2 p) { return onTouch(p); }});
//           return true;
//       }
//       bool onTouch(eng::Vec2 p) {
//           if (backdrop_.tapBackButton(p)) return true;
//           ...
//       }
//   };
//
// The backdrop is a member of its scene's layer and must not outlive it; its timers and listeners
// belong to that layer and go with it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class BlackStrip;

namespace kit {

// The files of a theme (1 … 6), as patterns filled with its number: the landscape layers behind
// and in front of the characters, and the theme's music.
inline constexpr int kThemeCount = 6;
inline constexpr const char* kThemeBack1 = "backgroundImg_back_%d_1.png";
inline constexpr const char* kThemeBack2 = "backgroundImg_back_%d_2.png";
inline constexpr const char* kThemeFront1 = "backgroundImg_front_%d_1.png";
inline constexpr const char* kThemeFront2 = "backgroundImg_front_%d_2.png";
inline constexpr const char* kThemeMusic = "MUSIC_0%d.mp3";
std::string themeFile(const char* pattern, int theme);
// All five files of the theme, for the check that every one of them is made.
std::vector<std::string> themeFiles(int theme);

// How a scene opens, before its theme is drawn: the host calls, the top strip, the stop of all
// sound effects and the setting panel. The Play and Pop scenes have their own order.
enum class Opening {
    StripFirst,   // more-apps button off, home pop-up off; top strip; effects stopped; panel
    PanelFirst,   // home pop-up off, more-apps button off; effects stopped; panel; top strip
};

// One mode scene's row of the backdrop table. Positions are design units (the back button's y
// gets `I5_Height` added).
struct BackdropRow {
    int viewNo = 0;                     // `VIEW_NO` while the scene runs
    bool hidesHomeScreenPopup = true;   // also asks the host to keep its home-screen promotion away
    Opening opening = Opening::StripFirst;
    eng::Vec2 backButton{60, 965};
    eng::Vec2 cloud2Theme1{1200, 627};   // where cloud 2 starts in theme 1 (themes 2 to 6: (1200, 750))
    bool thinkCloud = true;
    int frontLayer2Z = 0;
    int ownZ = 0;                     // z-order of the back button, the think cloud and the scene's sprites
    bool ambientOnTimer = true;       // Bubble_Particle_Play every 8 s (false: the scene calls it itself)
    bool backKeyStopsFirst = false;   // the back key stops all effects before it checks the leaving mark too
};

// The rows name what sets a scene apart; every other field keeps the default above.
inline constexpr BackdropRow kLearnBackdrop{.viewNo = 1, .opening = Opening::StripFirst};
inline constexpr BackdropRow kCountBackdrop{.viewNo = 11, .opening = Opening::StripFirst};
inline constexpr BackdropRow kPlayBackdrop{.viewNo = 2,
                                           .opening = Opening::PanelFirst,
                                           .backButton = {53, 860},
                                           .frontLayer2Z = 100,
                                           .ownZ = 3,
                                           .ambientOnTimer = false};
inline constexpr BackdropRow kPopBackdrop{.viewNo = 3,
                                          .hidesHomeScreenPopup = false,
                                          .opening = Opening::PanelFirst,
                                          .cloud2Theme1 = {580, 627},
                                          .thinkCloud = false,
                                          .backKeyStopsFirst = true};
inline constexpr std::array<BackdropRow, 4> kBackdropRows{kLearnBackdrop, kCountBackdrop, kPlayBackdrop, kPopBackdrop};

// The two layers the backdrop adds but cannot build itself. A factory that is empty, or that
// gives nothing, leaves that layer out.
struct BackdropLayers {
    std::function<eng::LayerPtr()> makePanel;        // the setting panel
    std::function<eng::LayerPtr()> makeCharacters;   // the character layer
};

// Factories that build the panel and the character layer with their classes' create() and keep
// them in the scene's process-wide references.
template <class Panel, class Characters>
BackdropLayers layersInto(std::weak_ptr<Panel>& panelReference, std::weak_ptr<Characters>& charactersReference) {
    return {[&panelReference]() -> eng::LayerPtr {
                auto panel = Panel::create();
                panelReference = panel;
                return panel;
            },
            [&charactersReference]() -> eng::LayerPtr {
                auto characters = Characters::create();
                charactersReference = characters;
                return characters;
            }};
}

struct BackdropDef {
    BackdropRow row{};
    BackdropLayers layers{};
    std::function<void()> content{};               // the scene's own build, between the backdrop and its finish
    std::function<bool(eng::Vec2)> touchBegan{};   // layer coordinates; whether the touch is claimed (none: claimed)
    std::function<void(eng::Vec2)> touchMoved{}, touchEnded{};   // after the touch point is stored
};

class ModeBackdrop {
public:
    static constexpr int kThemeCount = 6;
    static constexpr int kStripZ = 1000;
    static constexpr int kPanelZ = 10000;
    static constexpr int kAmbientZ = 100;
    static constexpr float kAmbientInterval = 8.0f;
    static constexpr const char* kAmbientTimer = "Bubble_Particle_Play";   // the ambient bubbles' repeating timer
    static constexpr float kBackKeyDelay = 3.0f;

    ModeBackdrop() = default;
    ModeBackdrop(const ModeBackdrop&) = delete;
    ModeBackdrop& operator=(const ModeBackdrop&) = delete;

    // Builds the backdrop on `layer` (the scene's own layer, which owns this object), runs
    // `def.content`, then schedules the ambient bubbles and the back key and switches input on.
    void build(eng::Layer& layer, BackdropDef def);

    // --- the shared operations -----------------------------------------------------------------
    void EnabledKeyBack();         // installs the back key (scheduled 3.0 s after the build)
    void redirectScene();          // opens the mode selection through a 1.0 s round fade
    void TOUCHON();                // switches the engine's event dispatch back on
    void Bubble_Particle_Play();   // one ambient emitter, at (400, 150), z-order 100
    // Switches the event dispatch off and schedules TOUCHON `seconds` later.
    void blockInputFor(float seconds);
    // The tap burst at `at` (layer coordinates), z-order 50.
    void tapBurst(eng::Vec2 at);
    // When `p` (layer coordinates) lies in the back button: runs `before` (extra steps of a scene,
    // after the dispatch is switched off), presses the button and leaves 0.5 s later. Whether it did.
    bool tapBackButton(eng::Vec2 p, const std::function<void()>& before = {});
    // The back key: unless the scene is already leaving, marks front layer 2, stops all sound
    // effects and opens the mode selection. The music is left to the next scene.
    void backKey();

    // --- what the scene reads ------------------------------------------------------------------
    int theme() const { return theme_; }
    const BackdropRow& row() const { return row_; }
    eng::Vec2 touchPoint() const { return touchPoint_; }
    eng::Sprite* backLayer1() const { return backLayer1_.get(); }
    eng::Sprite* backLayer2() const { return backLayer2_.get(); }
    eng::Sprite* frontLayer1() const { return frontLayer1_.get(); }   // also a busy mark
    eng::Sprite* frontLayer2() const { return frontLayer2_.get(); }   // the back key's leaving mark
    eng::Sprite* cloud1() const { return cloud1_.get(); }
    eng::Sprite* cloud2() const { return cloud2_.get(); }
    eng::Sprite* cloudShadow() const { return cloudShadow_.get(); }
    eng::Sprite* backButton() const { return backButton_.get(); }
    eng::Sprite* thinkCloud() const { return thinkCloud_.get(); }   // null in the Pop scene
    eng::Layer* panel() const { return panel_.get(); }
    eng::Layer* characters() const { return characters_.get(); }
    BlackStrip* strip() const { return strip_.get(); }
    // The last ambient emitter, while it is still in the layer.
    eng::ParticleSystem* latestAmbient() const { return latestAmbient_.lock().get(); }

private:
    void open(const BackdropLayers& layers);
    void askHost();
    void addStrip();
    void addPanel(const BackdropLayers& layers);
    void addLandscape(const BackdropLayers& layers);
    void startClouds();
    void startMusic();
    void addBackButtonAndThinkCloud();
    void finish();
    eng::SpritePtr addThemeSprite(const char* pattern, int z);

    eng::Layer* layer_ = nullptr;
    BackdropRow row_;
    BackdropDef def_;
    int theme_ = 0;
    std::shared_ptr<BlackStrip> strip_;
    eng::LayerPtr panel_, characters_;
    eng::SpritePtr backLayer1_, backLayer2_, frontLayer1_, frontLayer2_;
    eng::SpritePtr cloud1_, cloud2_, cloudShadow_, backButton_, thinkCloud_;
    std::weak_ptr<eng::ParticleSystem> latestAmbient_;
    std::shared_ptr<eng::TouchListener> touchListener_;
    std::shared_ptr<eng::KeyListener> keyListener_;
    eng::Vec2 touchPoint_;
};

}   // namespace kit
