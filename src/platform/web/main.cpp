// The game in a web page. main() only readies the asset folder: the page
// launches the game (kelmora_launch) once its start screen has had the
// player's tap, which browsers require before any sound plays.
#include "engine/assets.h"
#include "engine/log.h"

int main() {
    // The pack is preloaded into the page's file system (see CMakeLists.txt).
    kel::setAssetRoot("/pack");
    return 0;
}
