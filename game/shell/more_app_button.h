// MoreAppBTNCommon: the more-apps button layer of the main and category screens. Its button shows
// an image the host supplies: it stays hidden until the host has allowed it
// (isMoreAppShowFromService) and the file at MoreAppPath exists, checked every frame until it
// does; a touch on it passes the click to the host. Touches are observed, never swallowed.
#pragma once

#include <memory>

#include "engine/events.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class MoreAppBTNCommon : public eng::Layer {
public:
    static std::shared_ptr<MoreAppBTNCommon> create();
    bool init() override;
    std::string_view className() const override { return "MoreAppBTNCommon"; }

    // Polls for the host's image until it is shown, then stops polling for good.
    void update(float dt) override;

    // The button sprite; the screen that adds the layer places it.
    eng::Sprite* button() const { return button_.get(); }

private:
    bool onTouchBegan(const eng::Touch& touch);

    eng::SpritePtr button_;
    std::shared_ptr<eng::TouchListener> touchListener_;
    eng::Vec2 lastTouch_;
};

inline constexpr int kMoreAppLayerZOrder = 100;
