#pragma once
// The game's requests to the host activity: an interstitial ad, the exit
// dialog, sharing, the store's rating page and the maker's other games.
// Every call is fire and forget: nothing comes back and a host that cannot
// serve a request simply ignores it.
//
// On Android (KELMORA_JAVA_HOST) each function calls a static "()V" method of
// the host activity class KELMORA_HOST_CLASS through JNI; everywhere else it
// forwards the method name to the installed HostServices.

namespace kelmora {

class AdmobHelper {
public:
    static void showAdFullScreen();  // "showFullAd", then logs "Android full screen called"
    static void exitDialog();        // "extiDialog" (the host's own spelling)
    static void shareApp();          // "shareApp"
    static void rateUs();            // "rateUs"
    static void moreGames();         // "moreGames"
};

}  // namespace kelmora
