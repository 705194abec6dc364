#pragma once
// The game's host requests in the browser. The page (host.js) answers them:
// no ads, an in-page "Leave the game?" dialog, the Web Share API, and the
// rate and more-games pages in a new tab, every leaving link behind the
// parental gate, which also stands in front of the game's own grown-ups'
// request (emptying the sticker book).
#include <functional>

#include "platform/host_services.h"

namespace kel::web {

class WebHost : public HostServices {
public:
    void call(const char* method) override;
    // The page asks its gate and answers through kelmora_grown_up_answered.
    void askGrownUp(const char* method, std::function<void()> passed) override;
};

}  // namespace kel::web
