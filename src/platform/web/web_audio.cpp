#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <string>

#include "engine/assets.h"

// Each call reaches the page's `Module.kelmoraAudio` (audio.js). A page
// without it (a test page) plays nothing.
// A request that throws (a browser without some part of Web Audio) is
// logged and dropped: the game goes on, silent where it must be.
EM_JS(void, kel_js_audio, (const char* op, const char* file, unsigned id, int loop, double a, double b,
                           double c, double d), {
    const audio = Module['kelmoraAudio'];
    if (!audio) return;
    const what = UTF8ToString(op);
    try {
        audio.request(what, file ? UTF8ToString(file) : "", id, !!loop, a, b, c, d);
    } catch (e) {
        console.warn('audio: ' + what + ' failed: ' + e);
    }
});

namespace kel::web {
namespace {
void request(const char* op, const std::string& file = {}, unsigned id = 0, bool loop = false, double a = 0,
             double b = 0, double c = 0, double d = 0) {
    // The page reads the file from the pack in its file system by its path
    // (waiting for it if its part is still on the way); a name the asset
    // check refuses reaches it as no file at all (silence).
    std::string path;
    if (!file.empty() && assetExists(file)) path = assetRoot() + "/" + file;
    kel_js_audio(op, path.empty() ? nullptr : path.c_str(), id, loop, a, b, c, d);
}
}  // namespace

// A missing file is still asked for: the page plays nothing for it, as the
// engine's contract wants, and ends the previous music all the same.
void WebAudio::playMusic(const std::string& file, bool loop, bool exists) {
    request("playMusic", exists ? file : std::string(), 0, loop);
}
void WebAudio::pauseMusic() { request("pauseMusic"); }
void WebAudio::resumeMusic() { request("resumeMusic"); }
void WebAudio::setMusicVolume(float v) { request("musicVolume", {}, 0, false, v); }
void WebAudio::playEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan, float gain,
                          bool exists) {
    if (!exists) return;  // silence, but the id stays valid for stopEffect
    request("playEffect", file, id, loop, pitch, pan, gain);
}
// The page queues a voice behind the one speaking and leaves it to its end
// when all effects stop (audio.js).
void WebAudio::playVoice(unsigned id, const std::string& file, float pan, float gain, bool exists) {
    if (!exists) return;
    request("playVoice", file, id, false, pan, gain);
}
void WebAudio::stopEffect(unsigned id) { request("stopEffect", {}, id); }
void WebAudio::stopAllEffects() { request("stopAllEffects"); }
void WebAudio::setEffectsVolume(float v) { request("effectsVolume", {}, 0, false, v); }
void WebAudio::pauseAllEffects() { request("pauseEffects"); }
void WebAudio::resumeAllEffects() { request("resumeEffects"); }
void WebAudio::suspendOutput() { request("suspend"); }
void WebAudio::resumeOutput() { request("resume"); }

}  // namespace kel::web
