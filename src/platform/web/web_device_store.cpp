/*
 * Moves records between the engine's byte strings and the page's string store, checking keys and
 * sizes before any script call. A read takes two calls: the first gets the length and turns away a
 * missing or foreign value, the second fills a buffer of that length. Writes and removals take one
 * call and return the page's answer.
 */
#include "platform/web/web_device_store.h"

#include <emscripten/emscripten.h>

#include <string>

// The page's store; null before host.js made it (then there is none).
EM_JS(int, kel_js_store_length, (const char* key), {
    const host = Module['kelmoraHost'];
    const value = host && host.store ? host.store.read(UTF8ToString(key)) : null;
    if (value === null) return -1;
    for (let i = 0; i < value.length; ++i)
        if (value.charCodeAt(i) > 255) return -1;  // not a record the game wrote
    return value.length;
});

// Call only after kel_js_store_length gave a length: the store is taken as present here.
EM_JS(void, kel_js_store_copy, (const char* key, unsigned char* out, int length), {
    const value = Module['kelmoraHost'].store.read(UTF8ToString(key)) || '';
    for (let i = 0; i < length && i < value.length; ++i) HEAPU8[out + i] = value.charCodeAt(i);
});

// Runs of 8192 keep apply under the engine's argument limit; 20000 bytes go as 8192, 8192 and
// 3616.
EM_JS(int, kel_js_store_write, (const char* key, const unsigned char* bytes, int length), {
    const host = Module['kelmoraHost'];
    if (!host || !host.store) return 0;
    let value = '';
    for (let at = 0; at < length; at += 8192)
        value += String.fromCharCode.apply(null, HEAPU8.subarray(bytes + at, bytes + Math.min(length, at + 8192)));
    return host.store.write(UTF8ToString(key), value) ? 1 : 0;
});

EM_JS(int, kel_js_store_remove, (const char* key), {
    const host = Module['kelmoraHost'];
    return !host || !host.store || host.store.remove(UTF8ToString(key)) ? 1 : 0;
});

namespace kel::web {

std::optional<std::string> WebDeviceStore::read(std::string_view key) {
    if (!isDeviceStoreKey(key)) return std::nullopt;
    // A string_view need not end in a zero, which UTF8ToString looks for; the copy does.
    const std::string k(key);
    const int length = kel_js_store_length(k.c_str());
    // Length 0 passes: an empty record reads as an empty string, not nullopt.
    if (length < 0 || static_cast<size_t>(length) > kMaxRecordBytes) return std::nullopt;
    std::string bytes(static_cast<size_t>(length), '\0');
    kel_js_store_copy(k.c_str(), reinterpret_cast<unsigned char*>(bytes.data()), length);
    return bytes;
}

bool WebDeviceStore::write(std::string_view key, std::string_view bytes) {
    if (!isDeviceStoreKey(key) || bytes.size() > kMaxRecordBytes) return false;
    const std::string k(key);
    return kel_js_store_write(k.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size())) != 0;
}

bool WebDeviceStore::remove(std::string_view key) {
    // write refuses such a key, so there is nothing to remove.
    if (!isDeviceStoreKey(key)) return true;
    const std::string k(key);
    return kel_js_store_remove(k.c_str()) != 0;
}

}  // namespace kel::web
