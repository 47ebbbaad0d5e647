// Font-name resolution: maps the face a label asks for ("Arial Rounded MT Bold", "Arial",
// "Marker Felt", "Chalkboard SE", or any other name) to an installed font file. Resolution runs
// through fontconfig on a private configuration loaded from our own fonts.conf (the resource
// folder's fonts.conf when it has one, else the fallback the build names in
// TUMBLEROOT_FALLBACK_FONT_CONFIG: the application's own font choices), so the
// desktop and the headless backends pick the same file and measure text alike. Results are
// cached per (name, bold). An unusable configuration logs once and falls back to DejaVu Sans.
#pragma once

#include <string>

namespace eng {

// The font file for `name` (bold asks for a bold face); empty when no font file exists at all.
std::string resolveFontFile(const std::string& name, bool bold);

// The fonts.conf that resolveFontFile loads now.
std::string fontConfigPath();

}   // namespace eng
