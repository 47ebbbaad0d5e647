// The asset files the game asks for, as the asset tests check them: the per-Item names come from
// the game's catalogue (content/catalogue.h), the fixed names are those the screens ask for by
// name, and the skeleton table lists, per skeleton file, the animations and skins some screen
// sets on it. Kept apart from the generator's own list on purpose, so a name the generator
// forgets, misspells or spaces differently fails here.
#pragma once

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "content/catalogue.h"

namespace asset_test {

inline std::string resourcePath(const std::string& name) {
    return std::string(TUMBLEROOT_DEFAULT_RESOURCES) + "/" + name;
}

inline bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

inline std::vector<std::string> fixedPictures() {
    std::vector<std::string> names = {
        "Splash.png",
        "mainscreen_bgipad.png",
        "mainscreen_grassipad.png",
        "mainscreen_micon.png",
        "mainscreen_mic_of.png",
        "mainscreen_Play.png",
        "Score.png",
        "Main_Setting.png",
        "mainscreen_soundon.png",
        "mainscreen_soundoff.png",
        "Title.png",
        "MS_Shadow.png",
        "backgroundImg_back_1_v2.png",
        "Background_Cloud.png",
        "Cloud_Shadow.png",
        "level_back.png",
        "view1_think cloud.png",
        "Bubbles.png",
        "next-button.png",
        "previous-button.png",
        "animal_selection_bg_sky.png",
        "animal_selection_bg_forrest.png",
        "animal_selection_bg.png",
        "animal_sele_babble.png",
        "flower1.png",
        "flower2.png",
        "Setting_screen_ipadbg.png",
        "Setting_screen_Settting_Back.png",
        "Reset_Popup.png",
        "Setting_Done.png",
        "Setting_close.png",
        "high_score_Txt_Back.png",
        "Level_Name_Back.png",
        "ScoreNxt.png",
        "Scorepre.png",
        "Gold.png",
        "ScoreBubble.png",
        "Score_and_Number.png",
        "Reset_Score.png",
        "Setting_back.png",
        "Setting_screen_Hinton.png",
        "Setting_screen_hintoff.png",
        "Setting_screen_Musicon.png",
        "Setting_screen_Musicoff.png",
        "Setting_screen_SoundOn.png",
        "Setting_screen_SOundofff.png",
        "Setting_screen_Geer.png",
        "Setting_screen_Panel.png",
        "Setting_menu.png",
    };
    for (int theme = 1; theme <= 6; ++theme) {
        for (const char* layer : {"back_%d_1", "back_%d_2", "front_%d_1", "front_%d_2"}) {
            char buf[64];
            std::snprintf(buf, sizeof buf, layer, theme);
            names.push_back(std::string("backgroundImg_") + buf + ".png");
        }
    }
    for (int i = 1; i <= 14; ++i) names.push_back("mainscreen_Bubbles" + std::to_string(i) + ".png");
    for (int i = 1; i <= 9; ++i) names.push_back("animal_selection_ite_" + std::to_string(i) + ".png");
    for (int i = 0; i <= 9; ++i) names.push_back("Ch" + std::to_string(i) + ".png");
    for (int c = 1; c <= content::kCategoryCount; ++c) names.push_back("score_lvl" + std::to_string(c) + ".png");
    return names;
}

inline std::vector<std::string> fixedSounds() {
    std::vector<std::string> names = {
        "Pellorin.mp3",
        "Turtle tap in.mp3",
        "Turtle out.mp3",
        "think pop up.mp3",
        "particle.mp3",
        "particle 1.mp3",
        "bubble pop.mp3",
        "Other button.mp3",
        "tap button.mp3",
        "PICK THE CHATAGORY YOU WANT TO PLAY.mp3",
        "SELECT YOUR CHARACTER.mp3",
        "LEARNING TIME .mp3",
        "PLAYING TIME.mp3",
        "BUBBLE POPING TIME .mp3",
        "tap all the.mp3",
        "YOU DID IT .mp3",
        "Sun shake sound.mp3",
        "Sun headphone.mp3",
        "congratulations.mp3",
        "main_screen_animal_sound_3.mp3",
        "Sun_Claver.mp3",
        "Sun_Correct.mp3",
        "Sun_Fantastic.mp3",
        "Sun_Good Job.mp3",
        "Sun_Intaligent.mp3",
        "Sun_Perfect.mp3",
        "Sun_Smart.mp3",
        "Sun_Superb.mp3",
        "Sun_To Good.mp3",
        "Sun_Very Good.mp3",
        "Sun_Very Quick.mp3",
        "Sun_Well Done.mp3",
    };
    for (int i = 1; i <= 9; ++i) names.push_back("animal_" + std::to_string(i) + "_animation_sound.mp3");
    return names;
}

// Background music, loaded as music rather than as an effect.
inline std::vector<std::string> musicFiles() {
    std::vector<std::string> names = {"MAIN SCRREN.mp3", "LEVEL SCREEN.mp3"};
    for (int theme = 1; theme <= 6; ++theme) names.push_back("MUSIC_0" + std::to_string(theme) + ".mp3");
    return names;
}

inline std::vector<std::string> particleFiles() {
    return {"PhaseCompleteParticle.plist", "eventPartical1.plist", "Bubble_Particle.plist",
            "Bubble_Rotation_Particle.plist"};
}

struct SkeletonUse {
    std::string name;                      // NAME.json and NAME.atlas
    std::vector<std::string> animations;   // every animation some screen sets or queues on it
    std::vector<std::string> skins;        // every skin some screen sets on it
};

inline std::vector<SkeletonUse> skeletonUses() {
    const std::vector<std::string> character = {"Idle_EB", "Idle"};
    auto with = [](std::vector<std::string> base, std::initializer_list<const char*> more) {
        base.insert(base.end(), more.begin(), more.end());
        return base;
    };
    return {
        // The title screen's herd; the Characters that share a file also need their reactions.
        {"lion", with(character, {"Tap1", "Tap2"}), {"Idle"}},
        {"MS_Monkey", with(character, {"Happy_EB", "Happy", "Hii", "LookAround", "Down"}), {}},
        {"Ms_Squirrel", character, {}},
        {"Giraff", with(character, {"Tap"}), {"Idle"}},
        {"elephant", with(character, {"Tap1", "Tap2"}), {"Idle"}},
        {"pinkBlueButterfly1png", {"animation"}, {}},
        {"Zebra", with(character, {"Tap", "Tap1"}), {"Idle"}},
        {"Turtle_400", with(character, {"Tap1", "Tap2"}), {"Walk"}},
        // The category screen's snail and sun, and the sun of every mode scene.
        {"snail", with(character, {"Tap1", "Tap2"}), {"Idle"}},
        {"sun",
         {"start_game_character", "idle_EB", "idle", "movement", "hedaset", "front_hand_1_step_a",
          "front_hand_1_step_b", "front_hand_1_step_c", "front_hand_2_step_1", "front_hand_1_step_2",
          "front_hand_1_step_3", "congretulations"},
         {}},
        // The mode selection's owl, horse and bee.
        {"owl", with(character, {"Tap1", "Tap2"}), {"Idle"}},
        {"horse", with(character, {"LookAround", "Neigh", "Random", "Random_2"}), {"Idle"}},
        {"Bee", with(character, {"Tap"}), {"Idle"}},
        // The other Characters.
        {"tiger", with(character, {"Tap", "Tap 1"}), {"Idle"}},
        {"pig", with(character, {"Tap1", "Tap2", "Oink"}), {"Idle"}},
        {"dear", with(character, {"Tap_1", "tap_2"}), {"Idle"}},
        {"dog", with(character, {"Tap_1", "Tap_2"}), {"Idle"}},
    };
}

// Every picture and every sound the game names: the catalogue's per-Item files and the fixed ones.
inline std::vector<std::string> allPictures() {
    std::vector<std::string> names = fixedPictures();
    for (const std::string& f : content::allAssetFiles(true)) {
        if (endsWith(f, ".png")) names.push_back(f);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The optional files (the Pop scene's miss sounds) are not made: a miss plays nothing.
inline std::vector<std::string> allEffects() {
    std::vector<std::string> names = fixedSounds();
    for (const std::string& f : content::allAssetFiles()) {
        if (endsWith(f, ".mp3")) names.push_back(f);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}   // namespace asset_test
