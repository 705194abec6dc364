// The APK: the Java host (src/main/java) and the game's native library, built by the NDK from the
// project's own CMakeLists.txt. Not built where the project's tests run (docs/android.md).
plugins {
    id("com.android.application")
}

android {
    namespace = "org.kelmora.game"
    compileSdk = 34
    ndkVersion = "26.1.10909125"

    defaultConfig {
        applicationId = "org.kelmora.game"
        minSdk = 24                      // OpenGL ES 2 everywhere; java.util.function from 24; AAudio from 26
        targetSdk = 34
        versionCode = 1
        versionName = "1.0"
        ndk { abiFilters += listOf("arm64-v8a", "armeabi-v7a", "x86_64") }
        externalNativeBuild {
            cmake {
                arguments += listOf(
                    "-DKELMORA_HOST_CLASS=org/kelmora/game/AppActivity",
                    "-DKELMORA_BUILD_TESTS=OFF", "-DKELMORA_BUILD_BENCH=OFF",
                    "-DKELMORA_NO_ASSETS=ON", "-DKELMORA_PACK_DIR=${rootDir}/../build/pack")
                targets += listOf("kelmora_android")
            }
        }
    }

    compileOptions {
        sourceCompatibility = JavaVersion.VERSION_11
        targetCompatibility = JavaVersion.VERSION_11
    }

    externalNativeBuild { cmake { path = file("../../CMakeLists.txt") } }
    // The asset pack the desktop build generates (scripts/run.sh makes it) goes into the APK as is.
    sourceSets["main"].assets.srcDirs("../../build/pack")
    // Sounds and images are compressed already; stored, they are read in place.
    androidResources { noCompress += listOf("mp3", "m4a", "wav", "png") }
}
