#include "platform/web/web_audio.h"

#include <emscripten/emscripten.h>

#include "engine/assets.h"

// Each call reaches the page's `Module.kelmoraAudio` (audio.js). A page
// without it (a test page) plays nothing.
EM_JS(void, kel_js_audio, (const char* op, const char* file, unsigned id, int loop, double a, double b,
                           double c, double d), {
    const audio = Module['kelmoraAudio'];
    if (!audio) return;
    audio.request(UTF8ToString(op), file ? UTF8ToString(file) : "", id, !!loop, a, b, c, d);
});

namespace kel::web {
namespace {
// The page reads the file from the pack by its path. The engine has checked
// the name already; one it refuses reaches the page as no file: silence.
void request(const char* op, const std::string& file = {}, unsigned id = 0, bool loop = false, double a = 0,
             double b = 0, double c = 0, double d = 0) {
    std::string path;
    if (!file.empty()) path = assetFilePath(file).value_or(std::string());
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
void WebAudio::stopEffect(unsigned id) { request("stopEffect", {}, id); }
void WebAudio::stopAllEffects() { request("stopAllEffects"); }
void WebAudio::setEffectsVolume(float v) { request("effectsVolume", {}, 0, false, v); }
void WebAudio::pauseAllEffects() { request("pauseEffects"); }
void WebAudio::resumeAllEffects() { request("resumeEffects"); }
void WebAudio::suspendOutput() { request("suspend"); }
void WebAudio::resumeOutput() { request("resume"); }

}  // namespace kel::web
