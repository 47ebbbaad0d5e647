// Placeholder until the desktop backend lands.
#include <cstdio>

#include "host/entry.h"

namespace host {
int runDesktop(const std::vector<std::string>&) {
    std::fprintf(stderr, "tumbleroot: the desktop window is not built yet; use --headless\n");
    return 1;
}
}  // namespace host
