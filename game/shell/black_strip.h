// The top strip: an invisible layer that every scene but the splash adds at z-order 1000 as the
// first thing after its own layer is initialised. It reports the screen to analytics (one screen
// per scene shown) and observes touches and keys without taking them from the scene below.
#pragma once

#include <memory>

#include "engine/events.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class BlackStrip : public eng::Layer {
public:
    static std::shared_ptr<BlackStrip> create();
    bool init() override;
    std::string_view className() const override { return "BlackStrip"; }

    // Timer callback: enables the (do-nothing) key listener 2.0 s after the build.
    void EnableKeyBack();

    eng::Vec2 lastTouch() const { return lastTouch_; }

private:
    eng::SpritePtr placeholder_;
    std::shared_ptr<eng::KeyListener> keyListener_;
    std::shared_ptr<eng::TouchListener> touchListener_;
    eng::Vec2 lastTouch_;
};

inline constexpr int kBlackStripZOrder = 1000;
