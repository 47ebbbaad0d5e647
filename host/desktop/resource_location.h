// Where the game's resources are when none are named on the command line: beside an installed
// binary (PREFIX/bin/tumbleroot finds PREFIX/share/tumbleroot), else the folder the build made.
// So the installed game runs from any folder, and a build runs from its tree.
#pragma once

#include <string>

namespace host {

// The resource folder of the installation `executable` belongs to, when it has one: the folder
// ../share/tumbleroot beside the binary's folder, holding the game's splash picture. Empty
// otherwise.
std::string installedResourceDir(const std::string& executable);

// installedResourceDir of this process's own binary, else the build's resource folder.
std::string defaultResourceDir();

}   // namespace host
