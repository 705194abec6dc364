#include "platform/web/web_host.h"

#include <emscripten/emscripten.h>

#include <map>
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

// The gate is the page's; its answer comes back, after the game's handler
// has returned, to kelmora_grown_up_answered with the request's number.
EM_JS(void, kel_js_ask_grown_up, (const char* method, int id), {
    const host = Module['kelmoraHost'];
    const m = UTF8ToString(method);
    const answer = (passed) => Module['_kelmora_grown_up_answered'](id, passed ? 1 : 0);
    if (host) setTimeout(() => host.askGrownUp(m).then(answer, () => answer(false)), 0);
    else setTimeout(() => answer(false), 0);
});

namespace kel::web {
namespace {
// Requests waiting for the page's gate, by number.
std::map<int, std::function<void()>>& waiting() {
    static std::map<int, std::function<void()>> w;
    return w;
}
int g_lastRequest = 0;
}  // namespace

void WebHost::askGrownUp(const char* method, std::function<void()> passed) {
    const int id = ++g_lastRequest;
    waiting()[id] = std::move(passed);
    kel_js_ask_grown_up(method ? method : "", id);
}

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

extern "C" EMSCRIPTEN_KEEPALIVE void kelmora_grown_up_answered(int id, int passed) {
    auto& w = kel::web::waiting();
    auto it = w.find(id);
    if (it == w.end()) return;
    std::function<void()> run = std::move(it->second);
    w.erase(it);
    if (passed && run) run();
}
