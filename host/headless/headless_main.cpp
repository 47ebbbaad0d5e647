// Placeholder until the game's application object lands.
#include <cstdio>

#include "host/entry.h"

namespace host {
int runHeadless(const std::vector<std::string>&) {
    std::fprintf(stderr, "tumbleroot: the headless driver is not wired yet\n");
    return 2;
}
}  // namespace host
