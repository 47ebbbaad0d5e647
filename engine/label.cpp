#include "engine/label.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace eng {

std::shared_ptr<Label> Label::create(const std::string& text, const std::string& font, float size) {
    TextStyle style;
    style.font = font;
    style.size = size;
    return eng::create<Label>(text, style);
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Label::init(const std::string& text, const TextStyle& style) {
    init();
    text_ = text;
    style_ = style;
    render();
    return true;
}

std::string Label::dumpExtra() const { return " text=" + trace::quoted(text_); }

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setStyle(const TextStyle& style) {
    if (style == style_) return;
    style_ = style;
    render();
}

void Label::render() {
    texture_ = nullptr;
    if (!text_.empty()) {
        if (Engine* e = Engine::current()) texture_ = e->render().renderText(text_, style_);
        else logLine("engine", "label needs an engine to render its text");
    }
    setContentSize(textureSize(texture_));
}

namespace {
// Light text on the game's light skies, clouds and meadows reads poorly: text whose contrast with
// white is under 3:1 (relative luminance above 0.3) gets a dark shadow a few percent of its size
// down and to the right. Darker text needs none.
float linear(std::uint8_t channel) {
    const float c = static_cast<float>(channel) / 255;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
bool isLight(Color3B c) { return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b) > 0.3f; }
constexpr float kShadowOffset = 0.06f;   // of the font size
constexpr float kShadowOpacity = 0.6f;
}   // namespace

void Label::draw(DrawList& out, const Affine& world, Color4B color) {
    if (!texture_) return;
    const Rect box{{0, 0}, getContentSize()};
    if (isLight(style_.color)) {
        const float offset = kShadowOffset * style_.size;
        const Rect shadow{{offset, -offset}, box.size};
        out.addQuad(texture_.get(), shadow, world,
                    Color4B{0, 0, 0, static_cast<std::uint8_t>(static_cast<float>(color.a) * kShadowOpacity)});
    }
    out.addQuad(texture_.get(), box, world, color);
}

}   // namespace eng
