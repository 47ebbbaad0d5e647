// The narrow backend interfaces under the engine, chosen at start-up: the desktop backend (SDL2)
// and the headless backend. Nothing above this layer knows which one runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "engine/label.h"

namespace eng {

// Pictures and text.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Loads the image at `path` (already resolved); null when it cannot be read or decoded.
    virtual TexturePtr loadTexture(const std::string& path) = 0;
    // Decodes an image held in memory (a particle plist's embedded texture); `key` names it in
    // log lines and Texture::key. Null when it does not decode (the default: not supported).
    virtual TexturePtr loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) {
        (void)key;
        (void)bytes;
        return nullptr;
    }
    // The texture cache hands `texture` out again (a new screen is about to draw it): a backend
    // that let its pixels go may start loading them back now rather than at its first draw.
    virtual void reused(const TexturePtr& texture) { (void)texture; }
    // Renders (or, headless, measures) a text; the texture's size is the real size of the text.
    // Null for an empty text.
    virtual TexturePtr renderText(const std::string& text, const TextStyle& style) = 0;
    // Draws one finished frame.
    virtual void present(const DrawList& list) = 0;
};

// Services of the operating system.
class PlatformServices {
public:
    virtual ~PlatformServices() = default;
    // Opens a web address in the system browser: the opener gets it as one argument, no shell.
    virtual void openUrl(const std::string& address) = 0;
};

}   // namespace eng
