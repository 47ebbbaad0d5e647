// A label draws a text in a system font. The font name is one the game asks for ("Arial Rounded
// MT Bold"); the backend maps it to an installed font (our own fonts.conf). The content size is
// the size of the really rendered text, in every backend. Anchor (0.5, 0.5). Light text is drawn
// over a dark shadow of itself, so it reads on light backgrounds; the shadow is not in its size.
#pragma once

#include <string>

#include "engine/draw_list.h"
#include "engine/node.h"

namespace eng {

struct TextStyle {
    std::string font = "Arial";
    float size = 24;
    bool bold = false;
    Color3B color = kWhite;
    bool operator==(const TextStyle&) const = default;
};

class Label : public Node {
public:
    static std::shared_ptr<Label> create(const std::string& text, const std::string& font, float size);

    bool init() override;
    bool init(const std::string& text, const TextStyle& style);
    std::string_view kind() const override { return "label"; }
    std::string dumpExtra() const override;

    void setString(const std::string& text);   // re-renders only when the text changes
    const std::string& getString() const { return text_; }
    void setStyle(const TextStyle& style);
    const TextStyle& style() const { return style_; }

    void draw(DrawList& out, const Affine& world, Color4B color) override;

private:
    void render();
    std::string text_;
    TextStyle style_;
    TexturePtr texture_;
};
using LabelPtr = std::shared_ptr<Label>;

}   // namespace eng
