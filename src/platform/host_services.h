#pragma once
// What the game asks of its host: five fire-and-forget requests, named as
// the Android host activity's static methods. Each backend answers them its
// own way (the Java activity through JNI, the desktop's dialogs, the page's,
// the runner's record) and installs itself here.
#include <functional>

namespace kel {

// The host methods, each a static "()V" method of the Android activity.
inline constexpr const char* kHostShowFullAd = "showFullAd";
inline constexpr const char* kHostExitDialog = "extiDialog";  // the host's own spelling
inline constexpr const char* kHostShareApp = "shareApp";
inline constexpr const char* kHostRateUs = "rateUs";
inline constexpr const char* kHostMoreGames = "moreGames";
// The one request of the game's own that only a grown-up may make.
inline constexpr const char* kHostEmptyStickerBook = "emptyStickerBook";

class HostServices {
public:
    virtual ~HostServices() = default;
    // method: one of the host method names above. Nothing comes back.
    virtual void call(const char* method) = 0;
    // A request that only a grown-up may make (kHostEmptyStickerBook): the
    // host puts its parental gate in front and runs `passed` on the loop's
    // thread once the gate was passed; never when it is refused or locked.
    // A host without a gate drops the request.
    virtual void askGrownUp(const char* method, std::function<void()> passed) {
        (void)method;
        (void)passed;
    }
};

// Non-owning; null means requests are dropped. Any thread may ask.
void setHostServices(HostServices* services);
HostServices* hostServices();

}  // namespace kel
