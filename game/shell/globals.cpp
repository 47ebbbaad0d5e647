/*
 * Gives the shared globals their storage and their start values, and can put them back to those
 * values later. One macro list drives both: it is expanded first into definitions and then, inside
 * resetGlobals, into assignments. A new global needs its extern declaration in globals.h as well
 * as an entry in the list, because both expansions take the type from that declaration.
 */
#include "shell/globals.h"

// Every global with its load-time value, written once: the definitions below and resetGlobals
// both expand this list, so a new global or a changed start value cannot reach one and not the other.
#define TUMBLEROOT_GLOBALS(X)                      \
    X(LanguageID, 13)                              \
    X(isBackground_SoundOn, true)                  \
    X(isEffect_SoundOn, true)                      \
    X(is_Hint_On, true)                            \
    X(objectOrder, true)                           \
    X(is_sndON, true)                              \
    X(letter_case, 1)                              \
    X(which_Level, 0)                              \
    X(Which_Animation_Selected, 0)                 \
    X(VIEW_NO, 0)                                  \
    X(isMainScreen, false)                         \
    X(isTitleVocal, false)                         \
    X(isFirstTimeScale, false)                     \
    X(PtrclMainScreen, )                           \
    X(I5_Height, 0)                                \
    X(isIphone5, false)                            \
    X(isMoreAppShowFromService, false)             \
    X(MoreAppPath, )                               \
    X(isshowFullAdAtLevelScreenFromService, false) \
    X(FullAdClosed, false)                         \
    X(MoreAppImgPath, )                            \
    X(MoreAppImgUrl, )                             \
    X(MoreAppBTNImgPath, )                         \
    X(MoreAppBTNImgUrl, )                          \
    X(MoreAppExtras, )                             \
    X(MoreInterstitialDisplayRate, 3)              \
    X(MoreInterstitialRefreshRate, 3)              \
    X(MoreBTNRefreshRate, 3)                       \
    X(ScalePixels, 100.0f)                         \
    X(IsScaleWithAnimation, false)

// X(LanguageID, 13) becomes `int LanguageID{13};`. An entry with nothing after the comma gives
// `name{}`, an empty string, vector or weak pointer. The braces also reject a narrowing start
// value at compile time.
#define TUMBLEROOT_DEFINE_GLOBAL(name, value) decltype(name) name{value};
TUMBLEROOT_GLOBALS(TUMBLEROOT_DEFINE_GLOBAL)
#undef TUMBLEROOT_DEFINE_GLOBAL

namespace shell {

void resetGlobals() {
// Assigns a fresh temporary, as in `LanguageID = int{13};`. For PtrclMainScreen this only drops
// the weak reference; the layer itself is not destroyed.
#define TUMBLEROOT_RESET_GLOBAL(name, value) name = decltype(name){value};
    TUMBLEROOT_GLOBALS(TUMBLEROOT_RESET_GLOBAL)
#undef TUMBLEROOT_RESET_GLOBAL
}

}   // namespace shell
