package org.kelmora.game;

/** What the tests read of the native game (test_hooks.cpp, only in the library built for this machine). */
final class NativeTestHooks {
    private NativeTestHooks() {}

    /** The game's trace so far, the lines kelmora-sim writes (scenes, input, audio, log). */
    static native String trace();

    /** The running scene's nodes, as the runner's dump writes them. */
    static native String dumpScene();

    /** Fixed steps (1/60 s each) the game has run since its launch. */
    static native long stepsRun();

    /** A fresh game (and gate) from the next surface on, as a new process would have. */
    static native void endGame();

    /** A design point (y up) in surface pixels (y down), through the game's view. */
    static native float[] toSurface(float x, float y);

    /** The game's side of its device store. */
    static native boolean storeWrite(String key, byte[] bytes);

    static native byte[] storeRead(String key);

    static native boolean storeRemove(String key);
}
