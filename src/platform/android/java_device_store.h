#pragma once
// The device store of the Java build: every record goes to the host's
// org.kelmora.game.DeviceRecords (a file per record in the app's private
// folder, each replaced whole or not at all), whose instance methods
//   byte[] read(String key), boolean write(String key, byte[] bytes),
//   boolean remove(String key)
// are called through JNI on the loop's thread.
#if KELMORA_JAVA_HOST
#include <jni.h>

#include <atomic>
#include <mutex>

#include "platform/device_store.h"

namespace kelmora::android {

class JavaDeviceStore final : public kel::DeviceStore {
public:
    // The records of the activity now showing; an activity made again (after
    // the system destroyed the old one) hands over its own. Null: every read
    // finds nothing and every write is refused, until one is attached.
    void attach(JNIEnv* env, jobject records);
    void detach(JNIEnv* env);

    std::optional<std::string> read(std::string_view key) override;
    bool write(std::string_view key, std::string_view bytes) override;
    bool remove(std::string_view key) override;

private:
    // Clears a pending Java exception; the first of each call is logged.
    bool failed(JNIEnv* env, const char* call, std::atomic<bool>& logged);
    void forget(JNIEnv* env);

    // attach() comes from the UI thread, the records' calls from the loop's.
    std::mutex mutex_;
    jobject records_ = nullptr;  // global reference
    jmethodID read_ = nullptr, write_ = nullptr, remove_ = nullptr;
    std::atomic<bool> readThrew_{false}, writeThrew_{false}, removeThrew_{false};
};

}  // namespace kelmora::android
#endif
