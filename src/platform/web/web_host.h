#pragma once
// The game's host requests in the browser. The page (host.js) answers them:
// no ads, an in-page "Leave the game?" dialog, the Web Share API, and the
// rate and more-games pages in a new tab, every leaving link behind the
// parental gate.
#include "platform/host_services.h"

namespace kel::web {

class WebHost : public HostServices {
public:
    void call(const char* method) override;
};

}  // namespace kel::web
