/*
 * Reports a screen view, then sets up a sprite without a picture, a key listener and a touch
 * listener. None of them acts on input: key releases go to an empty handler, and touches only
 * update the last position. A host layer creates it and adds it as a child.
 */
#include "shell/black_strip.h"

#include "engine/engine.h"
#include "shell/google_analytics.h"
#include "shell/metrics.h"

std::shared_ptr<BlackStrip> BlackStrip::create() { return eng::create<BlackStrip>(); }

bool BlackStrip::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen("Tumbleroot : BlackStrip");

    const eng::Size win = eng::director().getWinSize();
    placeholder_ = eng::Sprite::create();
    // The height of 45 is in window units, not a design point, so only the sprite's scale follows
    // the design.
    placeholder_->setPosition(win.width / 2, 45);
    shell::setDesignScale(*placeholder_);
    addChild(placeholder_, 10000);

    // Observes keys without answering them; the scene's own listener does the work.
    keyListener_ = std::make_shared<eng::KeyListener>();
    keyListener_->onReleased = [](eng::KeyCode) {};
    // Starts disabled, and the 2.0 s one-shot timer below switches it on.
    keyListener_->enabled = false;
    addKeyListener(keyListener_);
    scheduleOnce([this](float) { EnableKeyBack(); }, "EnableKeyBack", 2.0f);

    // Claims but never swallows, so the scene below sees every touch too.
    touchListener_ = std::make_shared<eng::TouchListener>();
    touchListener_->swallow = false;
    touchListener_->onBegan = [this](const eng::Touch& t) {
        lastTouch_ = convertToNodeSpace(t.getLocation());
        return true;
    };
    touchListener_->onMoved = [this](const eng::Touch& t) { lastTouch_ = convertToNodeSpace(t.getLocation()); };
    touchListener_->onEnded = [this](const eng::Touch& t) { lastTouch_ = convertToNodeSpace(t.getLocation()); };
    addTouchListener(touchListener_);
    return true;
}

void BlackStrip::EnableKeyBack() { keyListener_->enabled = true; }
