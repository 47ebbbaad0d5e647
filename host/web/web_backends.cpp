/*
 * Joins the browser's WebGL context to the renderer and the game's mixer to the page's sound
 * buffers. The context is made current before the renderer creates anything in it, both in open
 * and after a restore. Sound flows from the mixer through the outlet to pullAudio, once startAudio
 * has connected the two.
 */
#include "host/web/web_backends.h"

#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "engine/decode/font_table.h"
#include "engine/gles/gles_render.h"
#include "engine/log.h"
#include "engine/sound/pulled_audio.h"

namespace host::web {

struct WebBackends::Parts {
    // The font table and its faces are under the resources' fonts/ folder.
    Parts(eng::Size design, const std::string& resourceDir)
        : render(design, eng::decode::tableFontFinder(resourceDir)) {}
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    eng::gles::GlesRender render;
    eng::PulledAudio audio;   // mixes at eng::kMixRate: the page's AudioContext is asked for that rate
    // Declared after the audio it is connected to, so it is destroyed first.
    eng::AudioOutlet outlet;
    bool audioStarted = false;
};

WebBackends::WebBackends(eng::Size design, const std::string& resourceDir)
    : parts_(std::make_unique<Parts>(design, resourceDir)) {}
// Defined here, where Parts is complete, because unique_ptr needs the whole type to delete it.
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
    // A usable handle is positive; zero or a negative value means creation failed.
    if (parts_->context <= 0 || emscripten_webgl_make_context_current(parts_->context) != EMSCRIPTEN_RESULT_SUCCESS) {
        eng::logLine("web", "the browser gives no WebGL context on the canvas");
        return false;
    }
    if (!parts_->render.surfaceCreated()) return false;
    resize(pixelWidth, pixelHeight);
    return true;
}

void WebBackends::resize(int pixelWidth, int pixelHeight) { parts_->render.surfaceChanged(pixelWidth, pixelHeight); }

void WebBackends::contextLost() { parts_->render.contextLost(); }

bool WebBackends::contextRestored() {
    if (emscripten_webgl_make_context_current(parts_->context) != EMSCRIPTEN_RESULT_SUCCESS) return false;
    return parts_->render.surfaceCreated();
}

int WebBackends::audioRate() const { return eng::kMixRate; }

void WebBackends::startAudio(int rate) {
    // Only the first call connects the outlet; later ones do nothing, whatever their rate.
    if (parts_->audioStarted) return;
    // A different rate is only logged, and the sound still starts: samples are not converted, so a
    // page running at twice kMixRate plays an octave too high.
    if (rate != eng::kMixRate)
        eng::logLine("web", "the page's sound runs at " + std::to_string(rate) + " Hz, not the game's " +
                                std::to_string(eng::kMixRate) + " Hz: it will sound too high or too low");
    parts_->audioStarted = true;
    parts_->outlet.connect(&parts_->audio);
}

void WebBackends::holdAudio(bool held) { parts_->outlet.hold(held); }

// The outlet counts single samples, two to a stereo frame: 256 frames ask for 512.
void WebBackends::pullAudio(std::int16_t* out, std::size_t frames) { parts_->outlet.read(out, frames * 2); }

eng::RenderBackend& WebBackends::render() { return parts_->render; }
eng::AudioEngine& WebBackends::audio() { return parts_->audio; }

}   // namespace host::web
