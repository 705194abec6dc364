#pragma once
// What the game asks of the host outside a Java activity: the same five
// fire-and-forget requests the Android activity answers. The runner
// records them; the desktop answers them for real.

namespace kel {

class HostServices {
public:
    virtual ~HostServices() = default;
    // method: the host activity method name ("showFullAd", "extiDialog",
    // "shareApp", "rateUs", "moreGames"). Nothing comes back.
    virtual void call(const char* method) = 0;
};

// Non-owning; null means requests are dropped. Any thread may ask.
void setHostServices(HostServices* services);
HostServices* hostServices();

}  // namespace kel
