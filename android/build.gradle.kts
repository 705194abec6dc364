// The Android Gradle plugin's version, nothing else (docs/android.md).
plugins {
    id("com.android.application") version "8.2.2" apply false
}
