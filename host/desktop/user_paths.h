// Where the desktop game keeps its files: the settings store under the XDG data folder
// ($XDG_DATA_HOME/tumbleroot/settings.json, ~/.local/share/tumbleroot/ when unset) and the
// single-instance lock and socket under the XDG runtime folder ($XDG_RUNTIME_DIR/tumbleroot/, a
// private folder in /tmp when unset).
#pragma once

#include <string>

namespace host::desktop {

std::string defaultStorePath();
std::string runtimeFolder();
// mkdir -p with mode 0700 for what it creates; false when some part cannot be made.
bool makeFolders(const std::string& path);
// The folder part of a file path ("" for a bare name).
std::string parentFolder(const std::string& path);

}   // namespace host::desktop
