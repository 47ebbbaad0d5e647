/*
 * Writes a frame's draw list as lines of text, together with the picture files those lines name.
 * Commands are taken in list order, so the replay draws them in the same order. The first command
 * to use a texture gives it an index and has its file written or named; later commands repeat only
 * the index. A picture that cannot be saved is logged and the recording goes on.
 */
#include "engine/sdl/draw_list_recorder.h"

#include <SDL_image.h>

#include <cstdio>
#include <map>
#include <memory>

#include "engine/log.h"
#include "engine/sdl/sdl_render.h"
#include "engine/sdl/sdl_texture.h"

namespace eng::sdl {
namespace {

// A unique_ptr calls its deleter only for a non-null pointer, so a failed open never reaches
// fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The file the replay loads for a texture: the image itself, or the rendered text saved as PNG.
std::string textureFile(const Texture& texture, SdlRender& render, const std::string& listPath, int index) {
    // Encoded bytes are preferred and written out unchanged. A texture of another type gives null
    // here and falls through to its key.
    const auto* sdl = dynamic_cast<const SdlTexture*>(&texture);
    if (sdl && !sdl->encoded.empty()) {
        const std::string file = listPath + ".image-" + std::to_string(index);
        std::FILE* out = std::fopen(file.c_str(), "wb");
        if (!out || std::fwrite(sdl->encoded.data(), 1, sdl->encoded.size(), out) != sdl->encoded.size()) {
            logLine("engine", "cannot write the picture " + file);
        }
        if (out) std::fclose(out);
        return file;
    }
    if (!sdl || !sdl->source) return texture.key;
    const std::string file = listPath + ".text-" + std::to_string(index) + ".png";
    // The text is rendered afresh from its stored source, and the surface is this function's to
    // free, whether or not the save succeeds.
    SDL_Surface* pixels = render.renderTextSurface(sdl->source->first, sdl->source->second);
    if (!pixels || IMG_SavePNG(pixels, file.c_str()) != 0) {
        logLine("engine", "cannot write the text picture " + file);
    }
    if (pixels) SDL_FreeSurface(pixels);
    return file;
}

}   // namespace

bool recordDrawList(const DrawList& list, Size design, SdlRender& render, const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "w"));
    if (!out) {
        logLine("engine", "cannot write the draw list " + path);
        return false;
    }
    std::FILE* f = out.get();
    std::fprintf(f, "drawlist 1 %g %g\n", design.width, design.height);
    std::map<const Texture*, int> indices;
    for (const DrawCommand& c : list.commands()) {
        if (c.kind == DrawCommand::Kind::Iris) {
            std::fprintf(f, "iris %.9g %.9g %.9g\n", c.center.x, c.center.y, c.radius);
            continue;
        }
        // Stays -1 for a command without a texture.
        int index = -1;
        if (c.texture) {
            // The map's size is read before the insertion, so the first texture gets 0, the second
            // 1; for a texture already seen, emplace changes nothing and the old index comes back.
            auto [it, added] = indices.emplace(c.texture, static_cast<int>(indices.size()));
            index = it->second;
            if (added) {
                // Nothing of this command has been printed yet, so the texture's line stands whole
                // before the line that refers to it.
                const std::string file = textureFile(*c.texture, render, path, index);
                std::fprintf(f, "texture %d %d \"%s\"\n", index, c.texture->opaque ? 1 : 0, file.c_str());
            }
        }
        if (c.kind == DrawCommand::Kind::Triangles) {
            std::fprintf(f, "triangles %d %d %d %d %d %d %d %u", index, static_cast<int>(c.blend),
                         c.premultipliedAlpha ? 1 : 0, c.color.r, c.color.g, c.color.b, c.color.a, c.vertexCount);
            // Nine significant digits are enough for a 32-bit float to read back unchanged.
            for (const Vertex& v : list.verticesOf(c))
                std::fprintf(f, " %.9g %.9g %.9g %.9g", v.pos.x, v.pos.y, v.u, v.v);
            std::fprintf(f, " %u", c.indexCount);
            for (const std::uint16_t i : list.indicesOf(c)) std::fprintf(f, " %u", static_cast<unsigned>(i));
            std::fputc('\n', f);
            continue;
        }
        std::fprintf(f, "quad %d %d %d %d %d %d %d", index, static_cast<int>(c.blend), c.axisAligned ? 1 : 0, c.color.r,
                     c.color.g, c.color.b, c.color.a);
        for (const Vertex& v : c.corners) std::fprintf(f, " %.9g %.9g %.9g %.9g", v.pos.x, v.pos.y, v.u, v.v);
        std::fputc('\n', f);
    }
    if (std::ferror(f)) {
        logLine("engine", "cannot write the draw list " + path);
        return false;
    }
    return true;
}

}   // namespace eng::sdl
