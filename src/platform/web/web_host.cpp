#include "platform/web/web_host.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/log.h"
#include "platform/host_addresses.h"

// The page's answer runs after the game's handler returns (a dialog must not
// open in the middle of a touch), so the request is handed over at once.
EM_JS(void, kel_js_host, (const char* method, const char* url), {
    const host = Module['kelmoraHost'];
    // Read the strings now: they are gone when the timeout runs.
    const m = UTF8ToString(method), u = UTF8ToString(url);
    if (host) setTimeout(() => host.request(m, u), 0);
});

namespace kel::web {

void WebHost::call(const char* method) {
    const std::string m = method ? method : "";
    if (m == "showFullAd") {
        kel::platformLog("host", "showFullAd: no interstitial ads in the browser");
        return;
    }
    if (m == "extiDialog") {
        kel_js_host(m.c_str(), "");
        return;
    }
    static const HostAddresses addresses = configuredAddresses();
    const std::string* url = linkAddressFor(addresses, m);
    if (!url) return;
    kel_js_host(m.c_str(), url->c_str());
}

}  // namespace kel::web
