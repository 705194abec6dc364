package org.kelmora.game;

import android.content.res.AssetManager;

/**
 * The game's native library (libkelmora.so) and its entry points. The game lives as long as the
 * process; activities come and go around it. Frames, touches and the lifecycle calls are made on the
 * view's GL thread; the gate's and the links' on the UI thread.
 */
final class NativeBridge {
    // nativeTouch actions.
    static final int TOUCH_DOWN = 0;
    static final int TOUCH_MOVE = 1;
    static final int TOUCH_UP = 2;
    static final int TOUCH_CANCEL = 3;

    // The parental gate's states, as nativeGateOpen and nativeGatePress return them.
    static final int GATE_CLOSED = 0;
    static final int GATE_ASKING = 1;
    static final int GATE_PASSED = 2;
    static final int GATE_FAILED = 3;
    static final int GATE_LOCKED = 4;

    // The gate's keys, in the order the keypad lays them out: 1-9, C, 0, OK, Cancel.
    static final int GATE_KEY_CLEAR = 9;
    static final int GATE_KEY_ZERO = 10;
    static final int GATE_KEY_OK = 11;
    static final int GATE_KEY_CANCEL = 12;
    static final int GATE_KEY_COUNT = 13;

    private static boolean loaded;

    private NativeBridge() {}

    /** Loads the library once; its JNI_OnLoad binds AppActivity's static methods as the host. */
    static synchronized void load() {
        if (loaded) return;
        System.loadLibrary("kelmora");
        loaded = true;
    }

    /** UI thread, onCreate: the activity's assets and its device records. */
    static native void nativeInit(AssetManager assets, DeviceRecords records);

    static native void nativeSurfaceCreated();

    static native void nativeSurfaceChanged(int width, int height);

    /** The due steps and one drawing; the view swaps the buffers. */
    static native void nativeDrawFrame(long nanoTime);

    /** A touch in surface pixels; the game follows the first finger. */
    static native void nativeTouch(int action, int pointerId, float x, float y);

    static native void nativeBack();

    static native void nativePause();

    /** The time of the resume, on the frames' clock: the time away is not owed to the game. */
    static native void nativeResume(long nanoTime);

    /** Where rateUs, moreGames or shareApp leads: the build's address, or null. */
    static native String nativeLinkAddress(String method);

    static native int nativeGateOpen(long nowMillis);

    static native int nativeGatePress(int key, long nowMillis);

    /** "Ask a grown-up: how much is 7 x 8?" */
    static native String nativeGateQuestion();

    /** The digits typed so far. */
    static native String nativeGateEntry();

    static native double nativeGateSecondsLocked(long nowMillis);

    /** "That was not right. Ask a grown-up: the question comes back in 30 seconds." (or minutes) */
    static native String nativeGateLockedText(long nowMillis);

    static native String nativeGateKeyLabel(int key);

    /** The gate's answer to the game's own request of that ticket (HostRequests.askGrownUp). */
    static native void nativeGrownUpAnswered(int ticket, boolean passed);

    /** A line of the host's in the game's log ("host", "store"). */
    static native void nativeLog(String tag, String line);
}
