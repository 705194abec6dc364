package org.kelmora.test;

// Stand-in for the Android host activity: all five host methods, each
// recording its call.
public final class AppActivity {
    private AppActivity() {}

    public static void showFullAd() { CallLog.record("showFullAd"); }
    public static void extiDialog() { CallLog.record("extiDialog"); }
    public static void shareApp() { CallLog.record("shareApp"); }
    public static void rateUs() { CallLog.record("rateUs"); }
    public static void moreGames() { CallLog.record("moreGames"); }
}
