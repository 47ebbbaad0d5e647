/*
 * Chooses the run mode: the first --headless argument is removed and selects the headless run;
 * otherwise the desktop run starts.
 */
#include <string>
#include <vector>

#include "host/entry.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--headless") {
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            return host::runHeadless(args);
        }
    }
    return host::runDesktop(args);
}
