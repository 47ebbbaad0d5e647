/*
 * Shows a text as one textured quad. A change of text or style is stored first and then passes
 * through render(), which replaces the texture and makes the content size follow it; draw() only
 * submits the finished texture. The picture can only be made while an engine is current.
 */
#include "engine/label.h"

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
    // Dropped first, so an empty text or a missing engine leaves nothing to draw instead of the
    // previous text.
    texture_ = nullptr;
    if (!text_.empty()) {
        if (Engine* e = Engine::current())
            texture_ = e->render().renderText(text_, style_);
        else
            logLine("engine", "label needs an engine to render its text");
    }
    setContentSize(textureSize(texture_));
}

void Label::draw(DrawList& out, const Affine& world, Color4B color) {
    if (!texture_) return;
    out.addQuad(texture_.get(), Rect{{0, 0}, getContentSize()}, world, color);
}

}  // namespace eng
