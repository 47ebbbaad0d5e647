#include "shell/navigation.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/log.h"

namespace shell {
namespace {

constexpr std::size_t kScreenCount = static_cast<std::size_t>(Screen::kCount);

struct ScreenEntry {
    Screen screen;
    std::string_view name;
};

// Every screen once, in the enum's order. A screen added to the enum and not here leaves an
// empty row at the end, which the check below refuses; one added here and not in the enum is
// an initialiser too many.
constexpr std::array<ScreenEntry, kScreenCount> kScreens = {{
    {Screen::Splash, "SplashScreen"},
    {Screen::Main, "Main_Screen"},
    {Screen::Level, "Level_Screen"},
    {Screen::AnimalSelection, "Animal_Selection_Screen"},
    {Screen::ModeSelection, "Animal_Sub_Level_Selection_Screen"},
    {Screen::Learn, "view1"},
    {Screen::Count, "view1_count"},
    {Screen::Play, "view2_LetsPlay"},
    {Screen::Pop, "Bubble_Pop"},
    {Screen::Score, "Score_Screen"},
    {Screen::Settings, "Setting_Screen"},
}};

constexpr bool namesEveryScreenInOrder() {
    for (std::size_t i = 0; i < kScreens.size(); ++i) {
        if (kScreens[i].screen != static_cast<Screen>(i) || kScreens[i].name.empty()) return false;
    }
    return true;
}
static_assert(namesEveryScreenInOrder(), "kScreens must name every shell::Screen once, in the enum's order");

std::array<ScreenFactory, kScreenCount>& factories() {
    static std::array<ScreenFactory, kScreenCount> table{};
    return table;
}

std::size_t indexOf(Screen screen) { return static_cast<std::size_t>(screen); }

}   // namespace

std::string_view screenName(Screen screen) {
    const std::size_t i = indexOf(screen);
    return i < kScreenCount ? kScreens[i].name : std::string_view("-");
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

}   // namespace shell
