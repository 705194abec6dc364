// For a machine with the Android SDK and NDK (docs/android.md); not built where the project's tests
// run, which build the Java host with Maven instead (pom.xml).
pluginManagement {
    repositories {
        google()
        mavenCentral()
        gradlePluginPortal()
    }
}
dependencyResolutionManagement {
    repositoriesMode.set(RepositoriesMode.FAIL_ON_PROJECT_REPOS)
    repositories {
        google()
        mavenCentral()
    }
}
rootProject.name = "kelmora"
include(":app")
