// The phone's renderer: the OpenGL ES 2 backend drawing into the app's GL context, its labels
// set in the font files the game's font table names (no fontconfig on a phone), looked up in the
// resources' fonts/ folder first. Made with the app's context current.
#pragma once

#include <string>

#include "engine/decode/font_table.h"
#include "engine/gles/gles_render.h"
#include "engine/runner/surface_render.h"

namespace host::jni {

class GlesSurface : public eng::SurfaceRender {
public:
    GlesSurface(eng::Size design, const std::string& resourceDir);

    eng::TexturePtr loadTexture(const std::string& path) override { return gles_.loadTexture(path); }
    eng::TexturePtr loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) override {
        return gles_.loadTextureData(key, bytes);
    }
    eng::TexturePtr renderText(const std::string& text, const eng::TextStyle& style) override {
        return gles_.renderText(text, style);
    }
    void present(const eng::DrawList& list) override { gles_.present(list); }
    void surfaceCreated() override;
    void surfaceChanged(int width, int height) override { gles_.surfaceChanged(width, height); }

    eng::gles::GlesRender& gles() { return gles_; }

private:
    eng::decode::FontTable table_;
    std::vector<std::string> fontFolders_;
    eng::gles::GlesRender gles_;
};

}   // namespace host::jni
