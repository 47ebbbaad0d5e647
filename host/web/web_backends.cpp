#include "host/web/web_backends.h"

#include <emscripten/html5.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "engine/image_header.h"
#include "engine/log.h"
#include "engine/sound/pulled_audio.h"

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

}  // namespace

struct WebBackends::Parts {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    InterimRender render;
    eng::PulledAudio audio;   // mixes at eng::kMixRate: the page's AudioContext is asked for that rate
    eng::AudioOutlet outlet;
    bool audioStarted = false;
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

int WebBackends::audioRate() const { return eng::kMixRate; }

void WebBackends::startAudio(int rate) {
    if (parts_->audioStarted) return;
    if (rate != eng::kMixRate)
        eng::logLine("web", "the page's sound runs at " + std::to_string(rate) + " Hz, not the game's " +
                                std::to_string(eng::kMixRate) + " Hz: it will sound too high or too low");
    parts_->audioStarted = true;
    parts_->outlet.connect(&parts_->audio);
}

void WebBackends::holdAudio(bool held) { parts_->outlet.hold(held); }

void WebBackends::pullAudio(std::int16_t* out, std::size_t frames) { parts_->outlet.read(out, frames * 2); }

eng::RenderBackend& WebBackends::render() { return parts_->render; }
eng::AudioEngine& WebBackends::audio() { return parts_->audio; }

}  // namespace host::web
