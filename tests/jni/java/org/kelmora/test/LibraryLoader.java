package org.kelmora.test;

// Loads a native library the way an Android app does: from a class of the
// app's own class loader, so that the library's JNI_OnLoad runs with that
// loader as its context.
public final class LibraryLoader {
    private LibraryLoader() {}

    public static void load(String path) { System.load(path); }
}
