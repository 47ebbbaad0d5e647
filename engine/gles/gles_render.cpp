#include "engine/gles/gles_render.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/gles/gles_program.h"
#include "engine/gles/gles_texture.h"
#include "engine/log.h"

namespace eng::gles {
namespace {

// 16-bit indices reach 65536 vertices: a run longer than this is drawn in several calls.
constexpr std::uint32_t kQuadsPerDraw = 16384;
constexpr int kIrisMaskSize = 512;
constexpr int kLargestSurface = 16384;

// Black outside the inscribed circle, clear inside, with a one-pixel soft edge (the painter's mask).
decode::Pixels irisMaskPixels() {
    decode::Pixels p;
    p.width = p.height = kIrisMaskSize;
    p.rgba.assign(static_cast<std::size_t>(kIrisMaskSize) * kIrisMaskSize * 4, 0);
    const float r = kIrisMaskSize / 2.0f;
    for (int y = 0; y < kIrisMaskSize; ++y) {
        for (int x = 0; x < kIrisMaskSize; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float outside = std::clamp(std::sqrt(dx * dx + dy * dy) - (r - 1.0f), 0.0f, 1.0f);
            p.rgba[(static_cast<std::size_t>(y) * kIrisMaskSize + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(outside * 255.0f));
        }
    }
    return p;
}

std::shared_ptr<GlesTexture> keptTexture(const std::weak_ptr<GlesRender::State>& state, const char* key,
                                          decode::Pixels pixels) {
    auto t = std::make_shared<GlesTexture>(state);
    t->key = key;
    t->width = pixels.width;
    t->height = pixels.height;
    t->opaque = pixels.findOpaque();
    t->keepPixels = true;
    t->pending = std::move(pixels);
    return t;
}

void setBlend(BlendMode blend, GLint premultiplyUniform) {
    glUniform1f(premultiplyUniform, blend == BlendMode::Screen ? 1.0f : 0.0f);
    switch (blend) {
        case BlendMode::Normal: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
        case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        case BlendMode::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); break;
        // a + b − ab, from the colour premultiplied by its alpha.
        case BlendMode::Screen: glBlendFuncSeparate(GL_ONE_MINUS_DST_COLOR, GL_ONE, GL_ZERO, GL_ONE); break;
    }
}

void pointAttributes(std::uint32_t firstQuad) {
    const auto base = static_cast<std::uintptr_t>(firstQuad) * 4 * sizeof(GlVertex);
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), at(offsetof(GlVertex, x)));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), at(offsetof(GlVertex, u)));
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex), at(offsetof(GlVertex, r)));
}

}  // namespace

GlesRender::GlesRender(Size designSize, decode::TextRasteriser::FontFinder fonts)
    : designSize_(designSize), text_(std::move(fonts)) {
    decode::Pixels white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    white_ = keptTexture(state_, "(white)", std::move(white));
    irisMask_ = keptTexture(state_, "(round fade)", irisMaskPixels());
}

GlesRender::~GlesRender() {
    if (state_->ready) releaseNames();
    white_.reset();
    irisMask_.reset();
    state_->ready = false;
}

void GlesRender::releaseNames() {
    if (program_) glDeleteProgram(program_);
    const GLuint buffers[] = {vertexBuffer_, indexBuffer_};
    glDeleteBuffers(2, buffers);
    program_ = vertexBuffer_ = indexBuffer_ = 0;
}

void GlesRender::contextLost() {
    state_->ready = false;
    ++state_->generation;
    program_ = vertexBuffer_ = indexBuffer_ = 0;
    vertexCapacity_ = 0;
}

bool GlesRender::surfaceCreated() {
    // Whatever the renderer held belonged to a context that is gone (or is about to be replaced).
    contextLost();
    program_ = makeQuadProgram();
    if (!program_) return false;
    scaleUniform_ = glGetUniformLocation(program_, "u_scale");
    premultiplyUniform_ = glGetUniformLocation(program_, "u_premultiply");
    samplerUniform_ = glGetUniformLocation(program_, "u_texture");
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    std::vector<GLushort> indices(static_cast<std::size_t>(kQuadsPerDraw) * 6);
    for (std::uint32_t q = 0; q < kQuadsPerDraw; ++q) {
        const auto v = static_cast<GLushort>(q * 4);
        const GLushort quad[6] = {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2),
                                  v, static_cast<GLushort>(v + 2), static_cast<GLushort>(v + 3)};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport_);
    if (glGetError() != GL_NO_ERROR) {
        logLine("engine", "GL ES: the renderer's buffers cannot be made");
        releaseNames();
        return false;
    }
    state_->ready = true;
    return true;
}

void GlesRender::surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0) {
        if (!loggedBadSize_) {
            logLine("engine", "GL ES: a surface of " + std::to_string(width) + " x " + std::to_string(height) +
                                  " pixels shows nothing");
            loggedBadSize_ = true;
        }
        width_ = height_ = 0;
        return;
    }
    const int maxW = maxViewport_[0] > 0 ? std::min(maxViewport_[0], kLargestSurface) : kLargestSurface;
    const int maxH = maxViewport_[1] > 0 ? std::min(maxViewport_[1], kLargestSurface) : kLargestSurface;
    width_ = std::min(width, maxW);
    height_ = std::min(height, maxH);
    loggedBadSize_ = false;
}

namespace {

// A texture of decoded pixels, not uploaded yet; null (and a log line) when they did not decode.
std::shared_ptr<GlesTexture> pictureTexture(const std::weak_ptr<GlesRender::State>& state, const std::string& key,
                                            decode::Pixels& pixels, bool decoded, const std::string& why) {
    if (!decoded) {
        logLine("engine", "cannot decode the picture " + key + ": " + why);
        return nullptr;
    }
    auto texture = std::make_shared<GlesTexture>(state);
    texture->key = key;
    texture->width = pixels.width;
    texture->height = pixels.height;
    texture->opaque = pixels.opaque;
    texture->pending = std::move(pixels);
    return texture;
}

}  // namespace

TexturePtr GlesRender::loadTexture(const std::string& path) {
    decode::Pixels pixels;
    std::string why;
    const bool decoded = decode::decodePictureFile(path, pixels, why);
    auto texture = pictureTexture(state_, path, pixels, decoded, why);
    if (texture) texture->file = path;
    return texture;
}

TexturePtr GlesRender::loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) {
    decode::Pixels pixels;
    std::string why;
    const bool decoded = decode::decodePicture(bytes, "", pixels, why);
    auto texture = pictureTexture(state_, key, pixels, decoded, why);
    if (texture) texture->encoded = bytes;
    return texture;
}

TexturePtr GlesRender::renderText(const std::string& text, const TextStyle& style) {
    auto texture = std::make_shared<GlesTexture>(state_);
    if (text.empty() || !text_.render(text, style, texture->pending)) return nullptr;
    texture->key = text;
    texture->text.emplace(text, style);
    texture->width = texture->pending.width;
    texture->height = texture->pending.height;
    return texture;
}

bool GlesRender::restorePixels(GlesTexture& texture, decode::Pixels& pixels) {
    std::string why = "nothing to make it from";
    bool ok = false;
    if (!texture.file.empty()) ok = decode::decodePictureFile(texture.file, pixels, why);
    else if (!texture.encoded.empty()) ok = decode::decodePicture(texture.encoded, "", pixels, why);
    else if (texture.text) ok = text_.render(texture.text->first, texture.text->second, pixels);
    // A file swapped since for one of another size is not drawn stretched.
    if (ok && (pixels.width != texture.width || pixels.height != texture.height)) {
        why = "its size changed";
        ok = false;
    }
    if (!ok) logLine("engine", "cannot upload " + texture.key + " again (" + why + "); it stays undrawn");
    return ok;
}

bool GlesRender::upload(GlesTexture& texture) {
    if (texture.failed) return false;
    if (texture.pending.empty() && !restorePixels(texture, texture.pending)) {
        texture.failed = true;
        return false;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.pending.width, texture.pending.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.pending.rgba.data());
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        logLine("engine", "GL ES: cannot upload " + texture.key + " (" + std::to_string(texture.width) + " x " +
                              std::to_string(texture.height) + "); it stays undrawn");
        texture.failed = true;
        return false;
    }
    texture.setName(name);
    if (!texture.keepPixels) texture.pending = decode::Pixels{};
    ++stats_.uploads;
    return true;
}

void GlesRender::present(const DrawList& list) {
    stats_ = {};
    if (!state_->ready || width_ <= 0 || height_ <= 0) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    batch_.build(list, designSize_, static_cast<float>(width_), static_cast<float>(height_), white_.get(), irisMask_.get());
    stats_.quads = static_cast<int>(batch_.quads());
    stats_.culled = batch_.culled();
    if (batch_.vertices().empty()) return;
    drawRuns();
}

void GlesRender::drawRuns() {
    const auto& vertices = batch_.vertices();
    const std::size_t bytes = vertices.size() * sizeof(GlVertex);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    if (bytes > vertexCapacity_) {
        vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glUseProgram(program_);
    glUniform2f(scaleUniform_, 2.0f / designSize_.width, 2.0f / designSize_.height);
    glUniform1i(samplerUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    for (GLuint a : {kPositionAttribute, kTexCoordAttribute, kColorAttribute}) glEnableVertexAttribArray(a);
    bool firstRun = true;
    BlendMode blend = BlendMode::Normal;
    for (const QuadRun& run : batch_.runs()) {
        // Textures of another backend have nothing to draw here.
        auto* texture = const_cast<GlesTexture*>(dynamic_cast<const GlesTexture*>(run.texture));
        if (!texture) continue;
        GLuint name = texture->name();
        if (!name) {
            if (!upload(*texture)) continue;
            name = texture->name();
        }
        glBindTexture(GL_TEXTURE_2D, name);
        if (firstRun || run.blend != blend) setBlend(run.blend, premultiplyUniform_);
        firstRun = false;
        blend = run.blend;
        for (std::uint32_t done = 0; done < run.quads; done += kQuadsPerDraw) {
            const std::uint32_t quads = std::min(kQuadsPerDraw, run.quads - done);
            pointAttributes(run.firstQuad + done);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
            ++stats_.drawCalls;
        }
    }
}

}  // namespace eng::gles
