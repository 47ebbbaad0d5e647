// Every screen pictured in docs/, with the seed, the game time and the driver script its picture
// was made with: the screens the GL ES tests compare and the benchmarks draw.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

namespace test_support {

struct Screen {
    const char* name;
    std::uint32_t seed;
    double at;
    const char* script;   // in the source tree; null for none
};

// A screen's name in test output (not its bytes).
inline void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

inline const std::vector<Screen>& docsScreens() {
    static const std::vector<Screen> screens = {
        {"title", 7, 4, nullptr},
        {"category", 7, 10, "docs/screens/category.txt"},
        {"character", 7, 12, "docs/screens/character.txt"},
        {"mode", 7, 14.5, "docs/screens/mode.txt"},
        {"settings", 7, 7, "docs/screens/settings.txt"},
        {"learn", 7, 24, "docs/learn.txt"},
        {"count", 7, 33, "docs/count.txt"},
        {"turn", 1, 162.45, "docs/play/whole_game.txt"},
        {"next_level", 1, 29, "docs/play/whole_game.txt"},
        {"score_screen", 1, 186, "docs/play/whole_game.txt"},
        {"pop_letters", 7, 26.6, "docs/pop_letters.txt"},
        {"pop_fruits", 7, 26.6, "docs/pop_fruits.txt"},
    };
    return screens;
}

}   // namespace test_support
