/*
 * Gives the shared state its storage and its load-time values, and can put those values back
 * within a running process. Each default is written twice, once in the definition and once in
 * resetGlobals, so a change to one must be made in the other. A new global needs a line in both
 * places too, or its value outlives a reset.
 */
#include "shell/globals.h"


int LanguageID = 13;
bool isBackground_SoundOn = true;
bool isEffect_SoundOn = true;
bool is_Hint_On = true;
bool objectOrder = true;
bool is_sndON = true;
int letter_case = 1;
int which_Level = 0;
int Which_Animation_Selected = 0;
int VIEW_NO = 0;
bool isMainScreen = false;
bool isTitleVocal = false;
bool isFirstTimeScale = false;
// Weak, so this global does not keep the layer alive: lock it and test the result before use.
std::weak_ptr<ParticleSetup> PtrclMainScreen;
int I5_Height = 0;
bool isIphone5 = false;

bool isMoreAppShowFromService = false;
std::string MoreAppPath;
bool isshowFullAdAtLevelScreenFromService = false;
bool FullAdClosed = false;
std::vector<std::string> MoreAppImgPath, MoreAppImgUrl, MoreAppBTNImgPath, MoreAppBTNImgUrl;
std::vector<int> MoreAppExtras;
int MoreInterstitialDisplayRate = 3, MoreInterstitialRefreshRate = 3, MoreBTNRefreshRate = 3;
float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;

namespace shell {

void resetGlobals() {
    LanguageID = 13;
    isBackground_SoundOn = true;
    isEffect_SoundOn = true;
    is_Hint_On = true;
    objectOrder = true;
    is_sndON = true;
    letter_case = 1;
    which_Level = 0;
    Which_Animation_Selected = 0;
    VIEW_NO = 0;
    isMainScreen = false;
    isTitleVocal = false;
    isFirstTimeScale = false;
    // Drops only the reference; the layer itself lives on with its owners.
    PtrclMainScreen.reset();
    I5_Height = 0;
    isIphone5 = false;

    isMoreAppShowFromService = false;
    MoreAppPath.clear();
    isshowFullAdAtLevelScreenFromService = false;
    FullAdClosed = false;
    MoreAppImgPath.clear();
    MoreAppImgUrl.clear();
    MoreAppBTNImgPath.clear();
    MoreAppBTNImgUrl.clear();
    MoreAppExtras.clear();
    MoreInterstitialDisplayRate = MoreInterstitialRefreshRate = MoreBTNRefreshRate = 3;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
}

}  // namespace shell
