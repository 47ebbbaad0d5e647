// A sprite shows one image file (looked up in the resource folder, absolute paths as they are).
// Its content size is the image's size; a missing file gives an empty sprite (size zero, never
// hit, draws nothing) and one log line naming the file. Anchor (0.5, 0.5).
#pragma once

#include <string>

#include "engine/draw_list.h"
#include "engine/node.h"

namespace eng {

class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create();   // no image
    static std::shared_ptr<Sprite> create(const std::string& file);

    bool init() override;
    bool init(const std::string& file);
    std::string_view kind() const override { return "sprite"; }
    std::string dumpExtra() const override;

    // Replaces the image (and the content size). An empty or missing file empties the sprite.
    void setTexture(const std::string& file);
    const std::string& file() const { return file_; }
    const TexturePtr& texture() const { return texture_; }

    void draw(DrawList& out, const Affine& world, Color4B color) override;

private:
    std::string file_;
    TexturePtr texture_;
};
using SpritePtr = std::shared_ptr<Sprite>;

}   // namespace eng
