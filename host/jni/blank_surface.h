// A surface renderer that draws nothing: pictures get the size their file's header gives (no
// decode), texts no texture. For a game run without a GL context (the bridge's own tests); the
// phone library draws through engine/gles.
#pragma once

#include "engine/runner/surface_render.h"

namespace host::jni {

class BlankSurface : public eng::SurfaceRender {
public:
    eng::TexturePtr loadTexture(const std::string& path) override;
    eng::TexturePtr loadTextureData(const std::string& key, const std::vector<unsigned char>& bytes) override;
    eng::TexturePtr renderText(const std::string&, const eng::TextStyle&) override { return nullptr; }
    void present(const eng::DrawList&) override {}
    void surfaceCreated() override {}
    void surfaceChanged(int, int) override {}
};

}   // namespace host::jni
