// A texture of the GL ES backend: the engine's Texture (its key and real size) with the GL name
// that draws it and where its pixels come from, so that it can be uploaded again after the
// context was lost: its file, its encoded bytes, its text and style, or pixels it keeps (the
// renderer's own small textures).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/decode/picture.h"
#include "engine/draw_list.h"
#include "engine/gles/gles_render.h"
#include "engine/label.h"

namespace eng::gles {

class GlesTexture : public Texture {
public:
    explicit GlesTexture(std::weak_ptr<GlesRender::State> state) : state_(std::move(state)) {}
    ~GlesTexture() override;
    GlesTexture(const GlesTexture&) = delete;
    GlesTexture& operator=(const GlesTexture&) = delete;

    // The GL name when it was uploaded in the current context; 0 when it must be uploaded (again).
    unsigned name() const;
    void setName(unsigned name);

    // Where the pixels come from, one of these.
    std::string file;
    std::vector<unsigned char> encoded;
    std::optional<std::pair<std::string, TextStyle>> text;
    bool keepPixels = false;   // `pending` stays after the upload
    // Pixels decoded but not uploaded yet (dropped after the upload unless kept).
    decode::Pixels pending;
    bool failed = false;        // could not be uploaded again: not drawn, logged once

private:
    std::weak_ptr<GlesRender::State> state_;
    unsigned name_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace eng::gles
