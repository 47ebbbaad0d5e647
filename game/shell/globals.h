// The process-wide game state that every scene shares: settings flags, the chosen Category and
// Character, the scene kind, screen flags and the state the host bridge keeps. Plain globals,
// initialised when the program is loaded and living for the whole process; read and written on
// the engine's main thread only, so there is no locking.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ParticleSetup;

// --- game state ------------------------------------------------------------------------------------
extern int LanguageID;                 // chosen language number; 13 unless the store picks one
extern bool isBackground_SoundOn;      // background music on
extern bool isEffect_SoundOn;          // sound effects on
extern bool is_Hint_On;                // hints on
extern bool objectOrder;               // items in alphabetical (true) or random order
extern bool is_sndON;                  // item names spoken
extern int letter_case;                // letter case of item labels
extern int which_Level;                // the chosen Category, 1 to 10 (0 before any choice)
extern int Which_Animation_Selected;   // the chosen Character, 1 to 9 (0 before any choice)
extern int VIEW_NO;                    // kind of scene last built: 0 mode selection, 1 Learn, 2 Play, 3 Pop, 11 Count
extern bool isMainScreen;              // the main screen is the screen last built
extern bool isTitleVocal;              // a tap on the title may replay its narration
extern bool isFirstTimeScale;          // the first main screen's one-time squeeze has been done
extern std::weak_ptr<ParticleSetup> PtrclMainScreen;   // the current main screen's particle layer
extern int I5_Height;                                  // vertical layout offset in design units; always 0
extern bool isIphone5;                                 // larger button scales; true from launch on

// --- host bridge state (written by the host's native callbacks) -------------------------------------
extern bool isMoreAppShowFromService;               // the host allows the more-apps button
extern std::string MoreAppPath;                     // the more-apps button image the host supplied
extern bool isshowFullAdAtLevelScreenFromService;   // show a full-screen ad when leaving for the categories
extern bool FullAdClosed;
extern std::vector<std::string> MoreAppImgPath, MoreAppImgUrl, MoreAppBTNImgPath, MoreAppBTNImgUrl;
extern std::vector<int> MoreAppExtras;
extern int MoreInterstitialDisplayRate, MoreInterstitialRefreshRate, MoreBTNRefreshRate;
extern float ScalePixels;           // last view-scale value the host reported, plus one
extern bool IsScaleWithAnimation;   // the host's view-scale callback has run

namespace shell {
// Puts every global above back to its load-time value. The game never calls it: a test or a
// fresh headless run does, so that one run's choices do not leak into the next.
void resetGlobals();
}   // namespace shell
