#include "host/jni/gles_surface.h"

#include <fstream>

#include "engine/log.h"

namespace host::jni {
namespace {

// The resources' own table when they carry one, else the one the build's source holds.
eng::decode::FontTable loadTable(const std::string& resourceDir) {
    std::string path = resourceDir + "/fonts/font_table.txt";
    if (!std::ifstream(path)) path = TUMBLEROOT_SOURCE_DIR "/resources/fonts/font_table.txt";
    eng::decode::FontTable table;
    std::vector<std::string> problems;
    if (!eng::decode::FontTable::load(path, table, problems))
        eng::logLine("JNI", "cannot read the font table " + path + "; labels use no font");
    for (const std::string& problem : problems) eng::logLine("JNI", "font table " + path + ": " + problem);
    return table;
}

}   // namespace

GlesSurface::GlesSurface(eng::Size design, const std::string& resourceDir)
    : table_(loadTable(resourceDir)),
      fontFolders_{resourceDir + "/fonts", "/system/fonts", "/usr/share/fonts/truetype"},
      gles_(design, [this](const std::string& face, bool bold) { return table_.locate(face, bold, fontFolders_); }) {
    gles_.surfaceCreated();   // the app's first context is current already
}

void GlesSurface::surfaceCreated() {
    gles_.contextLost();
    gles_.surfaceCreated();
}

}   // namespace host::jni
