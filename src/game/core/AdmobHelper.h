#pragma once
// The game's requests to the host activity: an interstitial ad, the exit
// dialog, sharing, the store's rating page and the maker's other games.
// Every call is fire and forget: nothing comes back and a host that cannot
// serve a request simply ignores it.
//
// Each function hands its host method name to the installed HostServices:
// on Android the Java host activity's (platform/android/java_host.h), on the
// desktop, in the browser and in the runner their own.

#include <functional>

namespace kelmora {

class AdmobHelper {
public:
    static void showAdFullScreen();  // "showFullAd", then logs "Android full screen called"
    static void exitDialog();        // "extiDialog" (the host's own spelling)
    static void shareApp();          // "shareApp"
    static void rateUs();            // "rateUs"
    static void moreGames();         // "moreGames"
    // "emptyStickerBook": the host asks its parental gate first and runs
    // `emptied` (on the game's thread) only when a grown-up passed it.
    static void emptyStickerBook(std::function<void()> emptied);
};

}  // namespace kelmora
