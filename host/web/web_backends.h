// The backends the browser hands the runner: the WebGL context on the page's canvas with the
// renderer drawing into it, and the game's sound mixed into buffers the page's Web Audio pulls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/geometry.h"
#include "engine/platform.h"

namespace host::web {

class WebBackends {
public:
    // `resourceDir`: where the page put the site's resources (the labels' fonts among them).
    WebBackends(eng::Size design, const std::string& resourceDir);
    ~WebBackends();
    // Creates the WebGL (OpenGL ES 2) context on the canvas `selector` and the renderer on it;
    // false when the browser gives no context.
    bool open(const char* selector, int pixelWidth, int pixelHeight);
    void resize(int pixelWidth, int pixelHeight);
    // The browser took the context away (its GPU process restarted) / gave it back: everything
    // the renderer had in it is made again, and the next frame is the same picture.
    void contextLost();
    bool contextRestored();
    // The rate the game mixes at; the page opens its sound at this rate.
    int audioRate() const;
    // The page's sound runs (after a touch): reads return the game's sound from now on.
    void startAudio(int rate);
    // While held (the page is hidden), reads are silence and the sound stands still.
    void holdAudio(bool held);
    // Any time: `frames` interleaved 16-bit stereo frames; silence before startAudio.
    void pullAudio(std::int16_t* out, std::size_t frames);

    eng::RenderBackend& render();
    eng::AudioEngine& audio();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}   // namespace host::web
