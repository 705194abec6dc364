/*
 * Each request looks up the host services anew and is dropped when there are none.
 */
#include "game/core/AdmobHelper.h"

#include "engine/log.h"
#include "game/core/host_services.h"

namespace kelmora {
namespace {

void callHost(const char* method) {
    if (HostServices* services = hostServices()) services->call(method);
}

}  // namespace

void AdmobHelper::showAdFullScreen() {
    // The log line below is written even when no services took the call.
    callHost(kel::kHostShowFullAd);
    kel::log("Android full screen called");
}

void AdmobHelper::exitDialog() { callHost(kel::kHostExitDialog); }
void AdmobHelper::shareApp() { callHost(kel::kHostShareApp); }
void AdmobHelper::rateUs() { callHost(kel::kHostRateUs); }
void AdmobHelper::moreGames() { callHost(kel::kHostMoreGames); }

void AdmobHelper::emptyStickerBook(std::function<void()> emptied) {
    // Without services the callback is discarded unrun, so nothing is emptied.
    if (HostServices* services = hostServices()) services->askGrownUp(kel::kHostEmptyStickerBook, std::move(emptied));
}

}  // namespace kelmora
