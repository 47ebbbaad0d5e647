/*
 * Keeps a sprite's file name, texture and content size in step by changing them together in
 * setTexture, which draw then relies on for its quad.
 */
#include "engine/sprite.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/trace.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::create() { return eng::create<Sprite>(); }

std::shared_ptr<Sprite> Sprite::create(const std::string& file) { return eng::create<Sprite>(file); }

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& file) {
    // Virtual, so a subclass's own init() runs here too, before the image is set.
    init();
    setTexture(file);
    return true;   // a missing image still gives a (empty) sprite
}

std::string Sprite::dumpExtra() const { return file_.empty() ? std::string() : " file=" + trace::quoted(file_); }

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    // Cleared first: with no current engine, the old image would otherwise stay under the new file
    // name.
    texture_ = nullptr;
    if (!file.empty()) {
        if (Engine* e = Engine::current()) texture_ = e->textures().get(file);   // logs a missing file itself
        else logLine("engine", "sprite needs an engine to load " + file);
    }
    setContentSize(textureSize(texture_));
}

void Sprite::draw(DrawList& out, const Affine& world, Color4B color) {
    if (!texture_) return;
    // The quad spans the content size, so resizing the node after setTexture stretches the image.
    out.addQuad(texture_.get(), Rect{{0, 0}, getContentSize()}, world, color);
}

}   // namespace eng
