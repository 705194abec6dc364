#pragma once
// What the game asks of the platform outside a Java host: the same five
// fire-and-forget requests that AdmobHelper sends to the Android activity.
// The runner records them; the desktop build answers them for real.

namespace kelmora {

class HostServices {
public:
    virtual ~HostServices() = default;
    // method: the host activity method name ("showFullAd", "extiDialog",
    // "shareApp", "rateUs", "moreGames"). Nothing comes back.
    virtual void call(const char* method) = 0;
};

// Non-owning; null means requests are dropped.
void setHostServices(HostServices* services);
HostServices* hostServices();

}  // namespace kelmora
