#pragma once
// The five bridge functions with the host method each one must reach, as a
// table the bridge tests walk.
#include "game/core/AdmobHelper.h"

namespace kelmora::bridgetest {

struct BridgeCall {
    void (*function)();
    const char* function_name;
    const char* host_method;
};

inline constexpr BridgeCall kBridgeCalls[] = {
    {&AdmobHelper::showAdFullScreen, "showAdFullScreen", "showFullAd"},
    {&AdmobHelper::exitDialog, "exitDialog", "extiDialog"},
    {&AdmobHelper::shareApp, "shareApp", "shareApp"},
    {&AdmobHelper::rateUs, "rateUs", "rateUs"},
    {&AdmobHelper::moreGames, "moreGames", "moreGames"},
};

inline void callAllBridgeFunctions() {
    for (const BridgeCall& c : kBridgeCalls) c.function();
}

}  // namespace kelmora::bridgetest
