// How screens reach each other without knowing each other: every screen is opened through this
// one registry, by its role. The game's top layer (game/game_screens.cpp) registers each screen's
// factory once at start-up; a screen that leaves asks for the next one here, so no screen includes
// another screen's header. The class name a screen's main layer gives the engine (and so the
// driver's `scene` log line) also comes from here, from one table.
//
//   eng::director().replaceScene(shell::openScreen(shell::Screen::Level), eng::Transition::roundFade(1.0f));
//   std::string_view className() const override { return shell::screenName(shell::Screen::Level); }
#pragma once

#include <string_view>

#include "engine/scene.h"

namespace shell {

enum class Screen {
    Splash,
    Main,              // Main_Screen
    Level,             // Level_Screen: the Category screen
    AnimalSelection,   // Animal_Selection_Screen: the Character screen
    ModeSelection,     // Animal_Sub_Level_Selection_Screen
    Learn,             // view1
    Count,             // view1_count
    Play,              // view2_LetsPlay
    Pop,               // Bubble_Pop
    Score,             // Score_Screen
    Settings,          // Setting_Screen
    kCount,            // not a screen: the number of screens, which sizes the name table
};

using ScreenFactory = eng::ScenePtr (*)();

// The class name of the screen's main layer ("Main_Screen", "view1", ...).
std::string_view screenName(Screen screen);

// Registers (or replaces) the factory of a screen.
void registerScreen(Screen screen, ScreenFactory factory);

// A new scene of the screen. A screen that has no factory yet gives an empty scene and a log line,
// so a broken registration shows as a blank screen, never as a crash.
eng::ScenePtr openScreen(Screen screen);

}   // namespace shell
