// The two ways the game binary runs: the desktop host (a window) and the headless driver.
#pragma once

#include <string>
#include <vector>

namespace host {

// `tumbleroot --headless ...`: args are the words after --headless. Returns the exit status.
int runHeadless(const std::vector<std::string>& args);
// `tumbleroot [options]`: the desktop game. Returns the exit status.
int runDesktop(const std::vector<std::string>& args);

}   // namespace host
