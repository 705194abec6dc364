#pragma once
// One launched game in the page: the start-up the host does, the frame loop
// on requestAnimationFrame, the page going to the background and back, and
// the entry points the page's scripts call (kelmora_* in web_app.cpp).
#include <cstdint>
#include <string>

namespace kel::web {

struct LaunchOptions {
    uint64_t seed = 0;
    std::string firstScene;  // empty: the title screen
    bool manualFrames = false;  // tests: frames advance only by kelmora_step
};

bool launched();
void launch(const LaunchOptions& options);
void setBackground(bool background);
bool inBackground();

}  // namespace kel::web
