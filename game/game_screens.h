// The game as a whole, for the hosts: registers every screen's factory with the navigation
// registry and creates the application object. Hosts (desktop, headless driver, phone bridge,
// tests of the whole game) start the game through game::createApplication(), never through a
// lower layer, so every screen is reachable before the first frame.
#pragma once

#include <memory>

#include "engine/application.h"

namespace game {

// Fills the navigation registry (idempotent).
void registerScreens();

// registerScreens(), then the native entry point (shell::createApplication).
std::unique_ptr<eng::Application> createApplication();

}   // namespace game
