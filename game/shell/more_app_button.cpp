#include "shell/more_app_button.h"

#include <cstdio>

#include "engine/engine.h"
#include "engine/log.h"
#include "shell/demo_class.h"
#include "shell/globals.h"

std::shared_ptr<MoreAppBTNCommon> MoreAppBTNCommon::create() { return eng::create<MoreAppBTNCommon>(); }

bool MoreAppBTNCommon::init() {
    if (!Layer::init()) return false;
    demoClass::VexPromotion_ShowHomeScreenPopup(false);
    demoClass::VexPromotion_HideMoreButton();

    // Parked off screen and hidden until the host's image exists.
    button_ = eng::Sprite::create();
    button_->setPosition(100000, 100000);
    addChild(button_, 20);
    button_->setVisible(false);

    touchListener_ = std::make_shared<eng::TouchListener>();
    touchListener_->swallow = false;
    touchListener_->onBegan = [this](const eng::Touch& t) { return onTouchBegan(t); };
    touchListener_->onMoved = [this](const eng::Touch& t) { lastTouch_ = convertToNodeSpace(t.getLocation()); };
    touchListener_->onEnded = [this](const eng::Touch& t) {
        lastTouch_ = convertToNodeSpace(t.getLocation());
        char line[64];
        std::snprintf(line, sizeof line, "%f,%f", static_cast<double>(lastTouch_.x), static_cast<double>(lastTouch_.y));
        eng::logLine("main", line);
    };
    addTouchListener(touchListener_);

    eng::logLine("main", "More download c++ called");
    scheduleUpdate();
    return true;
}

void MoreAppBTNCommon::update(float /*dt*/) {
    // The cheap flag first: the file test runs only once the host has allowed the button.
    if (!isMoreAppShowFromService || !eng::files().exists(MoreAppPath)) return;
    button_->setTexture(MoreAppPath);
    button_->setVisible(true);
    unscheduleUpdate();
}

bool MoreAppBTNCommon::onTouchBegan(const eng::Touch& touch) {
    lastTouch_ = convertToNodeSpace(touch.getLocation());
    if (button_->getBoundingBox().contains(lastTouch_)) {
        eng::logLine("main", "imgMoreAppBTN Touch");
        demoClass::MoreAppBTNOnClickListener(false);
    }
    return true;   // claimed, not swallowed: the scene below still gets the touch
}
