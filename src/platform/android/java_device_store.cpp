/*
 * Forwards each read, write and remove of a record to a Java object through JNI, and turns a
 * missing object, missing environment or Java exception into a plain "nothing" or false. One mutex
 * guards the object's reference and its method IDs, and stays held for the whole Java call, so
 * attach or detach on another thread waits instead of deleting a reference in use. The Java
 * methods therefore must not attach or detach from inside a call, as the mutex is not recursive.
 */
#include "platform/android/java_device_store.h"

// Compiles to nothing outside the Java build.
#if KELMORA_JAVA_HOST
#include <string>

#include "engine/log.h"
#include "platform/android/java_host.h"

namespace kelmora::android {

void JavaDeviceStore::attach(JNIEnv* env, jobject records) {
    std::lock_guard lock(mutex_);
    forget(env);
    if (!records) return;
    jclass type = env->GetObjectClass(records);
    read_ = env->GetMethodID(type, "read", "(Ljava/lang/String;)[B");
    if (!env->ExceptionCheck()) write_ = env->GetMethodID(type, "write", "(Ljava/lang/String;[B)Z");
    if (!env->ExceptionCheck()) remove_ = env->GetMethodID(type, "remove", "(Ljava/lang/String;)Z");
    // Allowed with an exception pending, unlike the lookups above, which each stop once one has
    // failed.
    env->DeleteLocalRef(type);
    if (env->ExceptionCheck() || !read_ || !write_ || !remove_) {  // NoSuchMethodError
        env->ExceptionClear();
        kel::platformLog("store", "the host's records lack read, write or remove: records are kept for this launch only");
        read_ = write_ = remove_ = nullptr;
        return;
    }
    // Set last, so a non-null records_ implies that all three method IDs belong to its class.
    records_ = env->NewGlobalRef(records);
}

void JavaDeviceStore::detach(JNIEnv* env) {
    std::lock_guard lock(mutex_);
    forget(env);
}

// The caller holds mutex_. The method IDs may go stale here, since nothing uses them while
// records_ is null.
void JavaDeviceStore::forget(JNIEnv* env) {
    if (records_) env->DeleteGlobalRef(records_);
    records_ = nullptr;
}

bool JavaDeviceStore::failed(JNIEnv* env, const char* call, std::atomic<bool>& logged) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();  // it must not cross into the game
    // exchange returns the old value, so only the first failure under each flag is logged; read,
    // write and remove each have their own.
    if (!logged.exchange(true))
        kel::platformLog("store", std::string("the host's records threw in ") + call + " (later ones are not logged)");
    return true;
}

std::optional<std::string> JavaDeviceStore::read(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!records_ || !kel::isDeviceStoreKey(key)) return std::nullopt;
    JNIEnv* env = javaEnv();
    if (!env) return std::nullopt;
    // The copy supplies the terminating zero that a string_view need not have.
    jstring jkey = env->NewStringUTF(std::string(key).c_str());
    if (failed(env, "read", readThrew_)) return std::nullopt;
    auto bytes = static_cast<jbyteArray>(env->CallObjectMethod(records_, read_, jkey));
    env->DeleteLocalRef(jkey);
    if (failed(env, "read", readThrew_) || !bytes) return std::nullopt;
    std::optional<std::string> out;
    const jsize size = env->GetArrayLength(bytes);
    // An oversized record reads as absent, while a zero-length array gives an empty string, not
    // nullopt.
    if (static_cast<size_t>(size) <= kMaxRecordBytes) {
        std::string data(static_cast<size_t>(size), '\0');
        env->GetByteArrayRegion(bytes, 0, size, reinterpret_cast<jbyte*>(data.data()));
        out = std::move(data);
    }
    env->DeleteLocalRef(bytes);
    return out;
}

bool JavaDeviceStore::write(std::string_view key, std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (!records_ || !kel::isDeviceStoreKey(key) || bytes.size() > kMaxRecordBytes) return false;
    JNIEnv* env = javaEnv();
    if (!env) return false;
    jstring jkey = env->NewStringUTF(std::string(key).c_str());
    if (failed(env, "write", writeThrew_)) return false;
    jbyteArray data = env->NewByteArray(static_cast<jsize>(bytes.size()));
    if (failed(env, "write", writeThrew_) || !data) {  // OutOfMemoryError
        env->DeleteLocalRef(jkey);
        return false;
    }
    env->SetByteArrayRegion(data, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
    const jboolean ok = env->CallBooleanMethod(records_, write_, jkey, data);
    env->DeleteLocalRef(data);
    env->DeleteLocalRef(jkey);
    // After a throw the value in ok means nothing, so this check comes before it is used.
    if (failed(env, "write", writeThrew_)) return false;
    return ok == JNI_TRUE;
}

bool JavaDeviceStore::remove(std::string_view key) {
    // Succeeds even with no records attached, whereas a valid key then gets false.
    if (!kel::isDeviceStoreKey(key)) return true;  // no such record can exist
    std::lock_guard lock(mutex_);
    if (!records_) return false;
    JNIEnv* env = javaEnv();
    if (!env) return false;
    jstring jkey = env->NewStringUTF(std::string(key).c_str());
    if (failed(env, "remove", removeThrew_)) return false;
    const jboolean ok = env->CallBooleanMethod(records_, remove_, jkey);
    env->DeleteLocalRef(jkey);
    if (failed(env, "remove", removeThrew_)) return false;
    return ok == JNI_TRUE;
}

}  // namespace kelmora::android
#endif
