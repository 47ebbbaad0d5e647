#include "host/web/web_backends.h"

#include <emscripten/html5.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/image_header.h"
#include "engine/log.h"

namespace host::web {
namespace {

// INTERIM until the OpenGL ES 2 renderer lands: sizes from the pictures' headers, a cleared canvas.
class InterimRender : public eng::RenderBackend {
public:
    eng::TexturePtr loadTexture(const std::string& path) override {
        std::ifstream in(path, std::ios::binary);
        if (!in) return nullptr;
        std::vector<unsigned char> head(eng::kImageHeadBytes);
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        eng::ImageHeader header;
        std::string why;
        if (!eng::readImageHeader(head, path, header, why)) return nullptr;
        auto t = std::make_shared<eng::Texture>();
        t->key = path;
        t->width = static_cast<int>(header.width);
        t->height = static_cast<int>(header.height);
        return t;
    }
    eng::TexturePtr renderText(const std::string& text, const eng::TextStyle& style) override {
        if (text.empty()) return nullptr;
        auto t = std::make_shared<eng::Texture>();
        t->key = text;
        t->width = static_cast<int>(text.size() * style.size / 2);
        t->height = static_cast<int>(style.size);
        return t;
    }
    void present(const eng::DrawList&) override {
        glViewport(0, 0, width, height);
        glClearColor(0.2f, 0.5f, 0.8f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    int width = 1, height = 1;
};

class SilentAudio : public eng::AudioEngine {
public:
    unsigned playEffect(const std::string&, bool, float, float, float) override { return ++ids_; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void setEffectsVolume(float v) override { effects_ = v; }
    float getEffectsVolume() const override { return effects_; }
    void playBackgroundMusic(const std::string&, bool) override { music_ = true; }
    void stopBackgroundMusic() override { music_ = false; }
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void setBackgroundMusicVolume(float v) override { musicVolume_ = v; }
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override { return music_; }

private:
    unsigned ids_ = 0;
    float effects_ = 1, musicVolume_ = 1;
    bool music_ = false;
};

}  // namespace

struct WebBackends::Parts {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    InterimRender render;
    SilentAudio audio;
};

WebBackends::WebBackends() : parts_(std::make_unique<Parts>()) {}
WebBackends::~WebBackends() = default;

bool WebBackends::open(const char* selector, int pixelWidth, int pixelHeight) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = true;
    attributes.majorVersion = 1;   // WebGL 1 is OpenGL ES 2
    parts_->context = emscripten_webgl_create_context(selector, &attributes);
    if (parts_->context <= 0 || emscripten_webgl_make_context_current(parts_->context) != EMSCRIPTEN_RESULT_SUCCESS) {
        eng::logLine("web", "the browser gives no WebGL context on the canvas");
        return false;
    }
    resize(pixelWidth, pixelHeight);
    return true;
}

void WebBackends::resize(int pixelWidth, int pixelHeight) {
    parts_->render.width = std::max(1, pixelWidth);
    parts_->render.height = std::max(1, pixelHeight);
}

void WebBackends::startAudio(int rate) { (void)rate; }

void WebBackends::pullAudio(std::int16_t* out, std::size_t frames) { std::fill(out, out + frames * 2, std::int16_t{0}); }

eng::RenderBackend& WebBackends::render() { return parts_->render; }
eng::AudioEngine& WebBackends::audio() { return parts_->audio; }

}  // namespace host::web
