// Helpers shared by the desktop backend's tests: a private temporary folder, environment
// variables set for one test, a game run's own world, and pixel reading from saved PNGs and from
// a renderer's output.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/sdl/sdl_window.h"
#include "tests/support/temp_folder.h"

namespace desktop_test {

inline std::string fixture(const std::string& name) { return std::string(TEST_FIXTURES) + "/" + name; }

// The build's resources, or another copy named by TUMBLEROOT_TEST_RESOURCES.
inline std::string resources() {
    const char* other = std::getenv("TUMBLEROOT_TEST_RESOURCES");
    return other && *other ? other : TUMBLEROOT_DEFAULT_RESOURCES;
}

using TempFolder = test_support::TempFolder;

// Starts SDL's video on its offscreen driver and opens a software-rendered window of w × h on
// it; null, with `error`, when it cannot. The caller quits SDL after closing the window.
inline std::unique_ptr<eng::sdl::SdlWindow> offscreenWindow(int width, int height, std::string& error) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    eng::sdl::WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    return eng::sdl::SdlWindow::create(options, error);
}

// Sets (or, with nullopt, unsets) an environment variable and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A game run's own world: a temporary folder as its runtime folder and data home, and silent
// audio, so a test never touches the real session's files or plays a sound.
struct PrivateWorld {
    TempFolder temp;
    ScopedEnv runtime{"XDG_RUNTIME_DIR", temp.file("runtime")};
    ScopedEnv data{"XDG_DATA_HOME", temp.file("data")};
    ScopedEnv audio{"SDL_AUDIODRIVER", "dummy"};
};

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool near(Rgb o, int tolerance = 12) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance && std::abs(b - o.b) <= tolerance;
    }
};

inline std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A picture read into ARGB8888 for sampling.
class Picture {
public:
    explicit Picture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // Takes a surface in any format.
    explicit Picture(SDL_Surface* owned) {
        if (owned) {
            surface_ = SDL_ConvertSurfaceFormat(owned, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(owned);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    std::uint32_t argb(int x, int y) const {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * surface_->pitch);
        return row[x];
    }
    Rgb at(int x, int y) const {
        const std::uint32_t p = argb(x, y);
        return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
    }
    int alphaAt(int x, int y) const { return static_cast<int>(argb(x, y) >> 24); }

private:
    SDL_Surface* surface_ = nullptr;
};

// What the renderer's current output holds, read back.
inline std::unique_ptr<Picture> readBack(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot) SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
    return std::make_unique<Picture>(shot);
}

// How well a screenshot shows `sprite` drawn with its centre at pixel (centreX, centreY) of the
// screenshot (rows counted from the top) and scaled by (scaleX, scaleY): the share of a grid of
// (2·steps + 1)² points over the middle 90 % of the sprite, its opaque ones, whose colour the
// screenshot shows there, within 50 a channel. Other things drawn over the sprite lower it; so
// does any shift of place or size. A thin sprite (a ring) wants a finer grid.
inline double agreement(const Picture& shot, const Picture& sprite, float centreX, float centreY, float scaleX,
                        float scaleY, int steps = 10) {
    int compared = 0, agreeing = 0;
    const float spacing = 0.45f / static_cast<float>(steps);
    for (int gy = -steps; gy <= steps; ++gy) {
        for (int gx = -steps; gx <= steps; ++gx) {
            const float dx = gx * sprite.width() * spacing, dy = gy * sprite.height() * spacing;
            const int ix = static_cast<int>(sprite.width() / 2 + dx), iy = static_cast<int>(sprite.height() / 2 + dy);
            if (sprite.alphaAt(ix, iy) < 250) continue;
            const int sx = static_cast<int>(centreX + dx * scaleX), sy = static_cast<int>(centreY + dy * scaleY);
            if (sx < 0 || sy < 0 || sx >= shot.width() || sy >= shot.height()) continue;
            ++compared;
            if (shot.at(sx, sy).near(sprite.at(ix, iy), 50)) ++agreeing;
        }
    }
    return compared > 0 ? static_cast<double>(agreeing) / compared : 0.0;
}

}   // namespace desktop_test
