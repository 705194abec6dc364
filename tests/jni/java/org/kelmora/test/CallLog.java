package org.kelmora.test;

import java.util.HashMap;
import java.util.Map;

// What the stand-in host activities were asked to do, read back by the C++
// tests through JNI.
public final class CallLog {
    private static final Map<String, Integer> counts = new HashMap<>();
    private static Thread lastCaller;
    // Set by a test: the next recorded call throws after it is counted, the
    // way a failing host method would.
    private static boolean throwNext;

    private CallLog() {}

    static synchronized void record(String method) {
        counts.merge(method, 1, Integer::sum);
        lastCaller = Thread.currentThread();
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("host failed in " + method);
        }
    }

    public static synchronized int count(String method) {
        return counts.getOrDefault(method, 0);
    }

    public static synchronized int total() {
        int sum = 0;
        for (int n : counts.values()) sum += n;
        return sum;
    }

    public static synchronized void reset() {
        counts.clear();
        lastCaller = null;
        throwNext = false;
    }

    public static synchronized void throwOnNextCall() {
        throwNext = true;
    }

    // False once the thread that made the last call has ended (for a native
    // thread: once it detached from the VM).
    public static synchronized boolean lastCallerAlive() {
        return lastCaller != null && lastCaller.isAlive();
    }
}
