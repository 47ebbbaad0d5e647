/*
 * Uses a screen's enum number as the index into two parallel tables, names and factories, so
 * registerScreen must have filled a slot before openScreen can build that screen's own scene.
 */
#include "shell/navigation.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/log.h"

namespace shell {
namespace {

// Must keep the order of the Screen enum: Screen::Learn has the number 5 and so picks "view1".
constexpr std::array<std::string_view, 11> kScreenNames = {
    "SplashScreen",  "Main_Screen", "Level_Screen", "Animal_Selection_Screen", "Animal_Sub_Level_Selection_Screen",
    "view1",         "view1_count", "view2_LetsPlay", "Bubble_Pop",          "Score_Screen",
    "Setting_Screen",
};

std::array<ScreenFactory, kScreenNames.size()>& factories() {
    static std::array<ScreenFactory, kScreenNames.size()> table{};
    return table;
}

std::size_t indexOf(Screen screen) { return static_cast<std::size_t>(screen); }

}  // namespace

std::string_view screenName(Screen screen) {
    const std::size_t i = indexOf(screen);
    return i < kScreenNames.size() ? kScreenNames[i] : std::string_view("-");
}

void registerScreen(Screen screen, ScreenFactory factory) {
    if (indexOf(screen) < factories().size()) factories()[indexOf(screen)] = factory;
}

eng::ScenePtr openScreen(Screen screen) {
    const std::size_t i = indexOf(screen);
    if (i < factories().size() && factories()[i]) {
        // A factory that returns null falls through to the same log line and empty scene as a slot
        // nobody filled.
        if (eng::ScenePtr scene = factories()[i]()) return scene;
    }
    eng::logLine("main", "no screen is registered for " + std::string(screenName(screen)));
    return eng::create<eng::Scene>();
}

}  // namespace shell
