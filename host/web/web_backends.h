// The backends the browser hands the runner: the WebGL context on the page's canvas with the
// renderer drawing into it, and the game's sound mixed into buffers the page's Web Audio pulls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/platform.h"

namespace host::web {

class WebBackends {
public:
    WebBackends();
    ~WebBackends();
    // Creates the WebGL (OpenGL ES 2) context on the canvas `selector` and the renderer on it;
    // false when the browser gives no context.
    bool open(const char* selector, int pixelWidth, int pixelHeight);
    void resize(int pixelWidth, int pixelHeight);
    void startAudio(int rate);
    void pullAudio(std::int16_t* out, std::size_t frames);

    eng::RenderBackend& render();
    eng::AudioEngine& audio();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace host::web
