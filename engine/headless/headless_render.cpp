// The headless picture and text backend: real sizes, no pixels. Image sizes come from the header
// the shared decoder would decode by (no decode); text is measured by the shared rasteriser on the
// font file our fonts.conf picks, exactly as the window draws it.
#include <fstream>
#include <span>
#include <vector>

#include "engine/decode/picture.h"
#include "engine/decode/text_raster.h"
#include "engine/fonts/fonts.h"
#include "engine/headless/harness.h"
#include "engine/image_header.h"
#include "engine/log.h"

namespace eng::headless {
namespace {

TexturePtr makeTexture(const std::string& key, int w, int h) {
    auto t = std::make_shared<Texture>();
    t->key = key;
    t->width = w;
    t->height = h;
    return t;
}

TexturePtr sizedTexture(const std::string& key, std::span<const unsigned char> head, const std::string& name) {
    int w = 0, h = 0;
    std::string why;
    if (!decode::pictureSize(head, name, w, h, why)) return nullptr;
    return makeTexture(key, w, h);
}

}   // namespace

struct HeadlessRender::Fonts {
    decode::TextRasteriser raster{[](const std::string& face, bool bold) { return resolveFontFile(face, bold); }};
};

HeadlessRender::HeadlessRender() : fonts_(std::make_unique<Fonts>()) {}
HeadlessRender::~HeadlessRender() = default;

TexturePtr HeadlessRender::loadTexture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<unsigned char> head(kImageHeadBytes);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return sizedTexture(path, head, path);
}

TexturePtr HeadlessRender::loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) {
    return sizedTexture(key, bytes, "");
}

TexturePtr HeadlessRender::renderText(const std::string& text, const TextStyle& style) {
    int w = 0, h = 0;
    if (!fonts_->raster.measure(text, style, w, h)) return nullptr;
    return makeTexture(text, w, h);
}

void HeadlessRender::present(const DrawList& list) {
    lastCount_ = list.size();
    lastTriangles_ = list.triangleCount();
    ++frames_;
}

void HeadlessPlatform::openUrl(const std::string& address) { trace::emit("url", trace::quoted(address)); }

}   // namespace eng::headless
