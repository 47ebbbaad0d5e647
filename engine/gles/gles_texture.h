// A texture of the GL ES backend: the engine's Texture (its key and real size) with the GL name
// that draws it and where its pixels come from, so that it can be uploaded again after the
// context was lost: its file, its encoded bytes, its text and style, or pixels it keeps (the
// renderer's own small textures).
//
// A small picture lives on a shared page (another GlesTexture, see SharedPages) at (pageX, pageY):
// it is drawn with the page's GL texture, so pictures next to each other in the draw list share
// one draw call. The page's GL texture is the page's own; the picture only uploads its pixels
// into its place.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/decode/decode_ahead.h"
#include "engine/decode/picture.h"
#include "engine/draw_list.h"
#include "engine/gles/gles_state.h"
#include "engine/label.h"

namespace eng::gles {

class GlesTexture : public Texture {
public:
    explicit GlesTexture(std::weak_ptr<GlesState> state) : state_(std::move(state)) {}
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
    // A picture file's decode under way, until its first upload takes it.
    std::shared_ptr<decode::DecodingPicture> decoding;
    bool failed = false;                 // could not be uploaded again: not drawn, logged once
    std::shared_ptr<GlesTexture> page;   // the shared page it lives on, if any
    int pageX = 0, pageY = 0;

private:
    std::weak_ptr<GlesState> state_;
    unsigned name_ = 0;
    std::uint64_t generation_ = 0;
};

}   // namespace eng::gles
