/*
 * Joins the navigation layer to the concrete screens. registerScreens pairs each role with a
 * factory, and createApplication runs it before handing over to the shell, so the pairs are in
 * place by the time the application exists. The list of speech names goes along in the same call.
 */
#include "game/game_screens.h"

#include "content/catalogue.h"
#include "learn/view1.h"
#include "learn/view1_count.h"
#include "play/play_scene.h"
#include "play/score_screen.h"
#include "pop/bubble_pop.h"
#include "screens/animal_selection_screen.h"
#include "screens/animal_sub_level_selection_screen.h"
#include "screens/level_screen.h"
#include "screens/main_screen.h"
#include "settings/setting_screen.h"
#include "shell/entry.h"
#include "shell/navigation.h"
#include "shell/splash_screen.h"

namespace game {

// One line per screen: the screen's role and the factory that builds it.
void registerScreens() {
    using shell::Screen;
    // Only the address of each factory is passed, so registering builds no scene.
    shell::registerScreen(Screen::Splash, &SplashScreen::scene);
    shell::registerScreen(Screen::Main, &Main_Screen::scene);
    shell::registerScreen(Screen::Level, &Level_Screen::scene);
    shell::registerScreen(Screen::AnimalSelection, &Animal_Selection_Screen::scene);
    shell::registerScreen(Screen::ModeSelection, &Animal_Sub_Level_Selection_Screen::scene);
    shell::registerScreen(Screen::Learn, &view1::scene);
    shell::registerScreen(Screen::Count, &view1_count::scene);
    shell::registerScreen(Screen::Play, &view2_LetsPlay::scene);
    shell::registerScreen(Screen::Pop, &Bubble_Pop::scene);
    shell::registerScreen(Screen::Score, &Score_Screen::scene);
    shell::registerScreen(Screen::Settings, &Setting_Screen::scene);
}

std::unique_ptr<eng::Application> createApplication() {
    registerScreens();
    // The list holds the eleven fixed beginnings and the ten category voices, 21 names.
    return shell::createApplication(content::speechSounds());
}

}   // namespace game
