/*
 * Makes textures and draws each frame's DrawList with OpenGL ES 2. The loaders only prepare a
 * GlesTexture: its size, its pixels or a running decode, and what it can be made from again. The
 * upload waits for present(), where the batch is built with this renderer at hand and place()
 * uploads a texture that has no GL name yet; drawRuns() then draws the batch run by run. Nothing
 * is drawn until surfaceCreated() has succeeded and surfaceChanged() has given a usable size.
 * Textures refer to the shared state_, whose ready flag and generation change when the context is
 * lost.
 */
#include "engine/gles/gles_render.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/exact_fit.h"
#include "engine/gles/gles_program.h"
#include "engine/gles/gles_texture.h"
#include "engine/log.h"

namespace eng::gles {
namespace {

constexpr int kIrisMaskSize = 512;
constexpr int kLargestSurface = 16384;

// Black outside the inscribed circle, clear inside, with a one-pixel soft edge (the painter's mask).
decode::Pixels irisMaskPixels() {
    decode::Pixels p;
    p.width = p.height = kIrisMaskSize;
    // All zero is clear black, so the loop has only the alpha bytes to write.
    p.rgba.assign(static_cast<std::size_t>(kIrisMaskSize) * kIrisMaskSize * 4, 0);
    const float r = kIrisMaskSize / 2.0f;
    for (int y = 0; y < kIrisMaskSize; ++y) {
        for (int x = 0; x < kIrisMaskSize; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Distances are taken from pixel centres, with r = 256: up to 255 the alpha is 0, at
            // 255.5 it is half, from 256 on it is full. The clamp keeps the far corners at 1.
            const float outside = std::clamp(std::sqrt(dx * dx + dy * dy) - (r - 1.0f), 0.0f, 1.0f);
            p.rgba[(static_cast<std::size_t>(y) * kIrisMaskSize + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(outside * 255.0f));
        }
    }
    return p;
}

std::shared_ptr<GlesTexture> keptTexture(const std::weak_ptr<GlesState>& state, const char* key,
                                         decode::Pixels pixels) {
    auto t = std::make_shared<GlesTexture>(state);
    t->key = key;
    t->width = pixels.width;
    t->height = pixels.height;
    t->opaque = pixels.findOpaque();
    // These pictures have no file, encoded bytes or text to be made from again, so their pixels
    // must outlive the upload; restorePixels() could not bring them back after a lost context.
    t->keepPixels = true;
    t->pending = std::move(pixels);
    return t;
}

void setBlend(BlendMode blend, bool premultiplied, GLint premultiplyUniform) {
    // Sets a uniform of the program in use, so glUseProgram must have run before. Only the screen
    // blend has the shader multiply the colour by its alpha.
    glUniform1f(premultiplyUniform, blend == BlendMode::Screen ? 1.0f : 0.0f);
    if (premultiplied) {
        // A mesh whose colours are already multiplied by alpha (normal or additive only).
        const GLenum dst = blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA;
        // The source factor is 1 because alpha is already in the colour. Using GL_SRC_ALPHA would
        // apply it twice: a half-clear white would add 0.25 instead of 0.5.
        glBlendFuncSeparate(GL_ONE, dst, GL_ONE, dst);
        return;
    }
    switch (blend) {
        case BlendMode::Normal:
            // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1
            // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA for alpha too would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        // The factors GL_ZERO and GL_ONE for alpha leave the target's alpha as it was.
        case BlendMode::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
        case BlendMode::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE); break;
        // a + b − ab, from the colour premultiplied by its alpha.
        case BlendMode::Screen: glBlendFuncSeparate(GL_ONE_MINUS_DST_COLOR, GL_ONE, GL_ZERO, GL_ONE); break;
    }
}

// Makes vertex 0 of the next draw the run's first vertex. Indices have 16 bits, so one run can
// reach 65536 vertices at most; moving the base for each run lets a frame hold more. The pointers
// are byte offsets into the buffer bound to GL_ARRAY_BUFFER, so the vertex buffer must be bound
// here.
void pointAttributes(std::uint32_t firstVertex) {
    const auto base = static_cast<std::uintptr_t>(firstVertex) * sizeof(GlVertex);
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), at(offsetof(GlVertex, x)));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), at(offsetof(GlVertex, u)));
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex), at(offsetof(GlVertex, r)));
}

}   // namespace

// Makes no GL call itself, so it can run before there is a context: the two built-in textures hold
// their pixels until a frame needs them.
GlesRender::GlesRender(Size designSize, decode::TextRasteriser::FontFinder fonts)
    : designSize_(designSize), text_(std::move(fonts)) {
    decode::Pixels white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    white_ = keptTexture(state_, "(white)", std::move(white));
    irisMask_ = keptTexture(state_, "(round fade)", irisMaskPixels());
    pages_.place(*white_);   // solid quads join the runs of the small pictures around them
}

GlesRender::~GlesRender() {
    // Names are deleted only while the context they belong to is there. The built-in textures are
    // let go before ready turns false, while the state still tells whether that context lives.
    if (state_->ready) releaseNames();
    white_.reset();
    irisMask_.reset();
    state_->ready = false;
}

void GlesRender::releaseNames() {
    if (program_) glDeleteProgram(program_);
    const GLuint buffers[] = {vertexBuffer_, indexBuffer_};
    // GL ignores a 0 among the names, so this also holds when a buffer was never made.
    glDeleteBuffers(2, buffers);
    program_ = vertexBuffer_ = indexBuffer_ = 0;
}

// Forgets the names without deleting them: they went with their context, and in a new one the same
// numbers may stand for other objects.
void GlesRender::contextLost() {
    state_->ready = false;
    ++state_->generation;
    program_ = vertexBuffer_ = indexBuffer_ = 0;
    // With a capacity of 0, the next fill() gives the new buffers storage. An old capacity would
    // have it write into buffers that have none.
    vertexCapacity_ = indexCapacity_ = 0;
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
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport_);
    if (glGetError() != GL_NO_ERROR) {
        logLine("engine", "GL ES: the renderer's buffers cannot be made");
        // Since contextLost() above turned ready off, a failure here leaves present() drawing
        // nothing until a later surfaceCreated() succeeds.
        releaseNames();
        return false;
    }
    state_->ready = true;
    return true;
}

void GlesRender::surfaceChanged(int width, int height) {
    if (width <= 0 || height <= 0) {
        // Logged once for a row of bad sizes; a good size arms the message again.
        if (!loggedBadSize_) {
            logLine("engine", "GL ES: a surface of " + std::to_string(width) + " x " + std::to_string(height) +
                                  " pixels shows nothing");
            loggedBadSize_ = true;
        }
        // A size of 0 makes present() return before it touches GL.
        width_ = height_ = 0;
        return;
    }
    // A limit of 0 or less counts as not known, and kLargestSurface alone applies. With a limit of
    // 4096, a width of 5000 becomes 4096.
    const int maxW = maxViewport_[0] > 0 ? std::min(maxViewport_[0], kLargestSurface) : kLargestSurface;
    const int maxH = maxViewport_[1] > 0 ? std::min(maxViewport_[1], kLargestSurface) : kLargestSurface;
    width_ = std::min(width, maxW);
    height_ = std::min(height, maxH);
    loggedBadSize_ = false;
}

namespace {

// A texture of decoded pixels, not uploaded yet; null (and a log line) when they did not decode.
std::shared_ptr<GlesTexture> pictureTexture(const std::weak_ptr<GlesState>& state, const std::string& key,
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
    // Moves the pixels out of the caller's object, so the size and the opacity are read before it.
    texture->pending = std::move(pixels);
    return texture;
}

}   // namespace

// Reads only the picture's size now and leaves the pixels to decoder_; upload() collects them at
// the first draw. A null result therefore means that the size could not be read. A file that turns
// out broken further in still gives a texture, which then stays undrawn.
TexturePtr GlesRender::loadTexture(const std::string& path) {
    int width = 0, height = 0;
    std::string why;
    if (!decode::pictureFileSize(path, width, height, why)) {
        logLine("engine", "cannot decode the picture " + path + ": " + why);
        return nullptr;
    }
    auto texture = std::make_shared<GlesTexture>(state_);
    texture->key = path;
    texture->width = width;
    texture->height = height;
    texture->file = path;
    texture->decoding = decoder_.start(path);
    pages_.place(*texture);
    return texture;
}

TexturePtr GlesRender::loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) {
    decode::Pixels pixels;
    std::string why;
    const bool decoded = decode::decodePicture(bytes, "", pixels, why);
    auto texture = pictureTexture(state_, key, pixels, decoded, why);
    if (texture) {
        // upload() frees the decoded pixels, so the encoded bytes are kept to decode again after a
        // lost context.
        texture->encoded = bytes;
        pages_.place(*texture);
    }
    return texture;
}

TexturePtr GlesRender::renderText(const std::string& text, const TextStyle& style) {
    auto texture = std::make_shared<GlesTexture>(state_);
    if (text.empty() || !text_.render(text, style, texture->pending)) return nullptr;
    texture->key = text;
    // Text and style are kept so that restorePixels() can render the same picture again. Unlike
    // loaded pictures, text is given no place on a shared page.
    texture->text.emplace(text, style);
    texture->width = texture->pending.width;
    texture->height = texture->pending.height;
    return texture;
}

// Makes a texture's pixels again once upload() has freed them. The file comes first, then the
// encoded bytes, then the text; a texture with none of them fails with the reason set here.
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

namespace {

// A new GL texture of width × height (pixels, or cleared when null); 0 when GL refuses it.
GLuint newTexture(int width, int height, const void* pixels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Sampled as the desktop painter samples (its software renderer scales to the nearest pixel).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // OpenGL ES 2 samples textures whose sides are not powers of two only with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A row of four-byte pixels is a multiple of 4 long at any width, so rows need no padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    std::vector<std::uint8_t> clear;
    // Given no data, GL would leave the contents undefined; zeros make the still unused parts of a
    // page clear.
    if (!pixels) clear.assign(static_cast<std::size_t>(width) * height * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels ? pixels : clear.data());
    if (glGetError() == GL_NO_ERROR) return name;
    glDeleteTextures(1, &name);
    return 0;
}

}   // namespace

bool GlesRender::makePage(GlesTexture& page) {
    // A page is made when the first picture on it is uploaded; later pictures find its name here.
    if (page.name()) return true;
    const GLuint name = newTexture(page.width, page.height, nullptr);
    if (!name) {
        logLine("engine", "GL ES: cannot make a shared page of " + std::to_string(page.width) + " pixels a side");
        return false;
    }
    page.setName(name);
    return true;
}

// Called while the batch is built, with the context current. Gives the GL texture to bind and the
// part of it that holds the picture. An empty answer stands for a texture that is null, foreign or
// could not be uploaded. The const is cast away because a first draw uploads the texture and so
// changes it.
Placed GlesRender::place(const Texture* drawn) {
    // Textures of another backend have nothing to draw here.
    auto* texture = const_cast<GlesTexture*>(dynamic_cast<const GlesTexture*>(drawn));
    if (!texture || (!texture->name() && !upload(*texture))) return {};
    if (!texture->page) return {texture};
    // As a float, the side makes the divisions below give fractions. If it is 4096, a picture at
    // pageX 1024 and 512 wide starts at 0.25 and spans 0.125.
    constexpr float side = SharedPages::kPageSide;
    return {texture->page.get(), texture->pageX / side, texture->pageY / side, texture->width / side,
            texture->height / side};
}

bool GlesRender::upload(GlesTexture& texture) {
    // A failure is final for this texture: it is logged once and not tried again in each frame.
    if (texture.failed) return false;
    if (const std::shared_ptr<decode::DecodingPicture> decoding = std::move(texture.decoding)) {
        std::string why;
        texture.decoding.reset();
        bool ok = decoding->take(texture.pending, why);
        // The file may have been swapped between its header's reading and the decode.
        if (ok && (texture.pending.width != texture.width || texture.pending.height != texture.height)) {
            ok = false;
            why = "its size changed";
        }
        if (!ok) {
            logLine("engine", "cannot load the picture " + texture.file + ": " + why + "; it stays undrawn");
            texture.pending = decode::Pixels{};
            texture.failed = true;
            return false;
        }
        // loadTexture() knew only the size; whether the picture is opaque is known from here on.
        texture.opaque = texture.pending.opaque;
    }
    // Pixels are missing when an earlier upload freed them and the GL name has since been lost.
    if (texture.pending.empty() && !restorePixels(texture, texture.pending)) {
        texture.failed = true;
        return false;
    }
    GLuint name = 0;
    if (texture.page) {
        // The picture goes into its own rectangle of the page, so its neighbours stay as they are.
        // An error sets the name to 0 and ends in the common failure branch below.
        if (makePage(*texture.page)) {
            name = texture.page->name();
            glBindTexture(GL_TEXTURE_2D, name);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            glTexSubImage2D(GL_TEXTURE_2D, 0, texture.pageX, texture.pageY, texture.pending.width,
                            texture.pending.height, GL_RGBA, GL_UNSIGNED_BYTE, texture.pending.rgba.data());
            if (glGetError() != GL_NO_ERROR) name = 0;
        }
    } else {
        name = newTexture(texture.pending.width, texture.pending.height, texture.pending.rgba.data());
    }
    if (!name) {
        logLine("engine", "GL ES: cannot upload " + texture.key + " (" + std::to_string(texture.width) + " x " +
                              std::to_string(texture.height) + "); it stays undrawn");
        texture.failed = true;
        return false;
    }
    // For a picture on a page this is the page's name, which lets neighbouring pictures be drawn
    // without a new bind.
    texture.setName(name);
    if (!texture.keepPixels) texture.pending = decode::Pixels{};
    ++stats_.uploads;
    return true;
}

void GlesRender::present(const DrawList& list) {
    // Reset before the early return, so a frame that is not drawn reports zeros, not the numbers
    // of the last one.
    stats_ = {};
    if (!state_->ready || width_ <= 0 || height_ <= 0) return;
    // The view on the surface (GL counts rows from the bottom); clearing ignores it, so bars stay black.
    int viewX = 0, viewY = 0, viewWidth = width_, viewHeight = height_;
    if (letterboxed_) {
        const ExactFit fit =
            ExactFit::letterboxed(designSize_, static_cast<float>(width_), static_cast<float>(height_));
        viewWidth = static_cast<int>(fit.viewWidth());
        viewHeight = static_cast<int>(fit.viewHeight());
        viewX = static_cast<int>(fit.viewOrigin.x);
        // The fit measures from the top, GL from the bottom. A 600 x 800 design on a 600 x 1001
        // surface has its view 100 rows from the top, so viewY is 1001 - 100 - 800 = 101.
        viewY = height_ - static_cast<int>(fit.viewOrigin.y) - viewHeight;
    }
    glViewport(viewX, viewY, viewWidth, viewHeight);
    // A scissor or a colour mask left on would limit the clear below as well as the quads.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Must come before drawRuns(): building calls place(), which may upload and so bind other
    // textures.
    batch_.build(list, designSize_, static_cast<float>(viewWidth), static_cast<float>(viewHeight), white_.get(),
                 irisMask_.get(), *this);
    stats_.triangles = static_cast<int>(batch_.triangles());
    stats_.culled = batch_.culled();
    // The surface is already cleared, so an empty list shows black, not the last frame.
    if (batch_.vertices().empty()) return;
    drawRuns();
}

namespace {

// Fills `buffer` with `bytes` of `data`, growing it (never shrinking) when it is too small.
void fill(GLenum target, GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        // Doubling keeps slow growth from making new storage each frame: with 1000 bytes held,
        // 1200 asks for 2000, while 5000 asks for 5000.
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}   // namespace

void GlesRender::drawRuns() {
    // Both calls leave their buffer bound, which pointAttributes() and glDrawElements rely on
    // below.
    fill(GL_ARRAY_BUFFER, vertexBuffer_, vertexCapacity_, batch_.vertices().data(),
         batch_.vertices().size() * sizeof(GlVertex));
    fill(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_, indexCapacity_, batch_.indices().data(),
         batch_.indices().size() * sizeof(std::uint16_t));
    glUseProgram(program_);
    glUniform2f(scaleUniform_, 2.0f / designSize_.width, 2.0f / designSize_.height);
    glUniform1i(samplerUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    for (GLuint a : {kPositionAttribute, kTexCoordAttribute, kColorAttribute}) glEnableVertexAttribArray(a);
    // The blend state before the first run is unknown, so it is set once even when that run
    // matches the starting values below.
    bool firstRun = true;
    BlendMode blend = BlendMode::Normal;
    bool premultiplied = false;
    for (const QuadRun& run : batch_.runs()) {
        // Uploaded while the frame was built (place()).
        const GLuint name = static_cast<const GlesTexture*>(run.texture)->name();
        // A skipped run leaves the remembered blend alone, so it still matches what GL has.
        if (!name) continue;
        glBindTexture(GL_TEXTURE_2D, name);
        if (firstRun || run.blend != blend || run.premultiplied != premultiplied)
            setBlend(run.blend, run.premultiplied, premultiplyUniform_);
        firstRun = false;
        blend = run.blend;
        premultiplied = run.premultiplied;
        pointAttributes(run.firstVertex);
        // The last argument is a byte offset into the bound index buffer: firstIndex 6 starts at
        // byte 12.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstIndex) * sizeof(std::uint16_t)));
        ++stats_.drawCalls;
    }
}

}   // namespace eng::gles
