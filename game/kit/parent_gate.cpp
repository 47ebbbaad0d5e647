/*
 * Shows a panel that asks for three random digits in words and runs a callback once they are
 * tapped in order. openParentGate() refuses a second open gate, then builds the panel and hands it
 * to the parent, which owns it. Each touch goes through touched(), which compares the digit with
 * the next one asked for and moves `entered_` on; a wrong digit, the close button or the third
 * right digit ends in shut(). The flag for gating the settings screen is separate, process-wide
 * state that the gate itself does not read.
 */
#include "kit/parent_gate.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/events.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "shell/metrics.h"

namespace kit {
namespace {

constexpr const char* kFont = "Arial Rounded MT Bold";
constexpr const char* kDigitWords[] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
constexpr float kPanelScale = 1.5f;   // the score screen's popup picture, large enough for a row of nine keys
constexpr float kKeySpacing = 70;     // design units between the keys' centres
constexpr float kKeyReach = 34;       // half a key's width and height that a tap may land in
constexpr eng::Color3B kInk{60, 60, 60};

bool settingsGated = false;

eng::Vec2 centre() {
    const eng::Size win = eng::director().getWinSize();
    return {win.width / 2, win.height / 2};
}

std::shared_ptr<eng::Label> addText(eng::Node& gate, const std::string& text, float size, eng::Vec2 at) {
    eng::TextStyle style;
    style.font = kFont;
    style.size = size;
    style.bold = true;
    style.color = kInk;
    auto label = eng::create<eng::Label>(text, style);
    if (!label) return nullptr;
    label->setPosition(at);
    gate.addChild(label, 1);
    return label;
}

}   // namespace

// Digit 5 sits at the centre and the others spread by their distance from it: at a scale of 1,
// digit 1 is 280 to the left and digit 9 is 280 to the right. Drawing and hit testing both use
// this, so they cannot drift apart.
eng::Vec2 ParentGate::keyPlace(int digit) const {
    const eng::Vec2 c = centre();
    return {c.x + (static_cast<float>(digit) - 5) * kKeySpacing * designScaleMean(), c.y - 20};
}

eng::Vec2 ParentGate::closePlace() const {
    const eng::Vec2 c = centre();
    return {c.x, c.y - 140};
}

void ParentGate::build(std::function<void()> passed) {
    passed_ = std::move(passed);
    // Each digit is drawn on its own, so repeats such as 4, 4, 7 can occur. Zero is left out: it
    // has no key, and its word is empty.
    for (int& digit : question_) digit = static_cast<int>(eng::randomBelow(9)) + 1;
    eng::logLine("main", "parent gate open, asking " + std::to_string(question_[0]) + " " +
                             std::to_string(question_[1]) + " " + std::to_string(question_[2]));

    const eng::Vec2 c = centre();
    if (auto panel = eng::Sprite::create("Reset_Popup.png")) {
        panel->setPosition(c);
        panel->setScale(designScaleMean() * kPanelScale);
        addChild(panel, 0);
    }
    addText(*this, "For grown-ups", 36, {c.x, c.y + 150});
    addText(*this,
            std::string("Tap ") + kDigitWords[question_[0]] + ", " + kDigitWords[question_[1]] + ", " +
                kDigitWords[question_[2]],
            32, {c.x, c.y + 85});
    for (int digit = 1; digit <= 9; ++digit) addText(*this, std::to_string(digit), 56, keyPlace(digit));
    if (auto close = eng::Sprite::create("Setting_close.png")) {
        close->setPosition(closePlace());
        close->setScale(designScaleMean());
        addChild(close, 1);
    }

    // Every touch is the gate's while it is open: it claims and swallows them all.
    auto listener = std::make_shared<eng::TouchListener>();
    listener->swallow = true;
    listener->onBegan = [this](const eng::Touch& touch) {
        if (open_) touched(getParent() ? getParent()->convertToNodeSpace(touch.getLocation()) : touch.getLocation());
        return true;
    };
    addTouchListener(listener);
    open_ = true;
}

void ParentGate::touched(eng::Vec2 at) {
    for (int digit = 1; digit <= 9; ++digit) {
        const eng::Vec2 key = keyPlace(digit);
        if (std::fabs(at.x - key.x) > kKeyReach || std::fabs(at.y - key.y) > kKeyReach) continue;
        eng::audio().playEffect("Other button.mp3");
        if (digit != question_[entered_]) {
            eng::logLine("main", "parent gate: wrong digit, closed");
            shut();
            return;
        }
        // With 7, 2, 9 asked, the first two right taps raise `entered_` to 1 and 2 and return
        // here; the third makes it 3 and falls through to the pass.
        if (++entered_ < 3) return;
        eng::logLine("main", "parent gate passed");
        // Moved out first because shut() clears `passed_`. Running it after shut() means the
        // callback finds this gate closed and may open another on the same parent.
        std::function<void()> passed = std::move(passed_);
        shut();
        if (passed) passed();
        return;
    }
    const eng::Vec2 close = closePlace();
    // The close button reaches 68 each way, from 208 to 72 below the centre; the keys end 54 below
    // it, so the two areas do not meet.
    if (std::fabs(at.x - close.x) <= 2 * kKeyReach && std::fabs(at.y - close.y) <= 2 * kKeyReach) {
        eng::audio().playEffect("Other button.mp3");
        eng::logLine("main", "parent gate closed");
        shut();
    }
}

// Hidden at once and taken off its parent at the next frame: the listener that called this must
// not be destroyed under its own call.
void ParentGate::shut() {
    open_ = false;
    passed_ = nullptr;
    setVisible(false);
    // Held weakly because the parent may drop the gate before the posted call runs; the lock then
    // gives null and nothing is done.
    std::weak_ptr<eng::Node> self = shared_from_this();
    eng::director().post([self] {
        if (auto gate = self.lock()) gate->removeFromParent();
    });
}

void setSettingsBehindGate(bool behind) { settingsGated = behind; }
bool settingsBehindGate() { return settingsGated; }

ParentGate* openParentGate(eng::Node& parent, std::function<void()> passed) {
    for (const eng::NodePtr& child : parent.getChildren()) {
        const auto* gate = dynamic_cast<const ParentGate*>(child.get());
        // A gate that was shut but is still waiting for its removal does not count.
        if (gate != nullptr && gate->isOpen()) return nullptr;
    }
    auto gate = std::make_shared<ParentGate>();
    if (!gate->init()) return nullptr;
    gate->build(std::move(passed));
    parent.addChild(gate, kParentGateZOrder);
    return gate.get();
}

}   // namespace kit
