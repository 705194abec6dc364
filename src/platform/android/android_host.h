#pragma once
// The host services of the Java build: the five requests call the host
// activity's static methods of the same names (java_host.h), and a request
// only a grown-up may make goes to org.kelmora.game.HostRequests.askGrownUp
// (String method, int ticket), which shows the parental gate and answers
// through NativeBridge.nativeGrownUpAnswered(ticket, passed) on the game's
// thread.
#if KELMORA_JAVA_HOST
#include <jni.h>

#include <functional>
#include <map>

#include "platform/host_services.h"

namespace kelmora::android {

class AndroidHost final : public kel::HostServices {
public:
    // Looks HostRequests up where the app's class loader is at hand (the UI
    // thread's nativeInit); without it grown-ups' requests are refused.
    static void bindGrownUpRequests(JNIEnv* env);

    void call(const char* method) override { request(method); }
    // True when the host method ran without throwing.
    bool request(const char* method);
    void askGrownUp(const char* method, std::function<void()> passed) override;
    // The gate's answer to a ticket (the game's thread); the request is then
    // forgotten, and run only when a grown-up passed.
    void answered(int ticket, bool passed);

private:
    std::map<int, std::function<void()>> waiting_;
};

}  // namespace kelmora::android
#endif
