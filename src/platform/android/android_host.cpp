#include "platform/android/android_host.h"

// Compiles to nothing outside the Java build.
#if KELMORA_JAVA_HOST
#include <atomic>
#include <string>

#include "engine/log.h"
#include "platform/android/java_host.h"

namespace kelmora::android {
namespace {

std::atomic<jclass> g_requests{nullptr};  // global reference
std::atomic<jmethodID> g_askGrownUp{nullptr};
// For the process, not the game: an answer the host still owes a game that
// has ended never meets a request of the next one.
std::atomic<int> g_nextTicket{1};

}  // namespace

void AndroidHost::bindGrownUpRequests(JNIEnv* env) {
    if (g_requests.load()) return;  // one class for the process's life
    jclass local = env->FindClass("org/kelmora/game/HostRequests");
    jmethodID ask = nullptr;
    if (!env->ExceptionCheck() && local) ask = env->GetStaticMethodID(local, "askGrownUp", "(Ljava/lang/String;I)V");
    if (env->ExceptionCheck() || !ask) {
        env->ExceptionClear();
        kel::platformLog("host", "org/kelmora/game/HostRequests has no static void askGrownUp(String, int): "
                                 "what only a grown-up may do is refused");
        if (local) env->DeleteLocalRef(local);
        return;
    }
    g_askGrownUp.store(ask);
    g_requests.store(static_cast<jclass>(env->NewGlobalRef(local)));
    env->DeleteLocalRef(local);
}

bool AndroidHost::request(const char* method) { return callHostMethod(method); }

void AndroidHost::askGrownUp(const char* method, std::function<void()> passed) {
    jclass requests = g_requests.load();
    JNIEnv* env = javaEnv();
    if (!requests || !env || !method) return;  // refused: `passed` never runs
    const int ticket = g_nextTicket++;
    waiting_.emplace(ticket, std::move(passed));
    jstring name = env->NewStringUTF(method);
    if (name) {
        env->CallStaticVoidMethod(requests, g_askGrownUp.load(), name, static_cast<jint>(ticket));
        env->DeleteLocalRef(name);
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        kel::platformLog("host", std::string("askGrownUp threw for ") + method + ": refused");
        waiting_.erase(ticket);
    }
}

void AndroidHost::answered(int ticket, bool passed) {
    auto it = waiting_.find(ticket);
    if (it == waiting_.end()) return;  // answered already, or never asked
    std::function<void()> run = std::move(it->second);
    waiting_.erase(it);
    if (passed && run) run();
}

}  // namespace kelmora::android
#endif
