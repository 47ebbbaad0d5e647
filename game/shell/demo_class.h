// The game's side of the host bridge: static operations that ask the host application for
// something (hide or show its "more" button and home-screen promotion, show a full-screen ad,
// pass on the more-apps click, the back key on the title screen) through the host interface
// (shell/host_interface.h). A method the host lacks is skipped and the game goes on.
#pragma once

class demoClass {
public:
    demoClass() = delete;

    static void VexPromotion_HideMoreButton();                 // main activity "hideMore"
    static void VexPromotion_ShowMoreButton();                 // main activity "showMore"
    static void VexPromotion_ShowHomeScreenPopup(bool show);   // "mainScreenTrue" / "mainScreenFalse"
    static void ShowFullScreenAd();                            // ad activity "showInterstitialAd"
    static void MoreAppBTNOnClickListener(bool unused);   // "MoreAppBTNOnClickListenerF"; the bool is not passed on
    static void getInstance();                            // main activity "getInstance"

    // Kept for the host's sake; they reach nothing.
    static void My_LanguageCodeIs(int languageId);
    static void Initialize_AdmobBanner();
    static void LoadVexPromotion();

    // Game side of the view-scale callback: pins the running scene's top or bottom edge (by the
    // stored "Ad_Gravity_Bottom") and squeezes it to 0.91 of its height when the host's scale
    // differs from the scene's current one.
    static void ScaleMyView_Global();
};
