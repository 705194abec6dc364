package org.kelmora.test;

// An older host activity: only shareApp and rateUs are real host methods.
// showFullAd and moreGames exist under their names but not as static "()V"
// methods, so the game must not find them; extiDialog is missing outright.
public final class PartialActivity {
    private PartialActivity() {}

    public static void shareApp() { CallLog.record("shareApp"); }
    public static void rateUs() { CallLog.record("rateUs"); }

    public void showFullAd() { CallLog.record("showFullAd"); }
    public static void moreGames(int page) { CallLog.record("moreGames"); }
}
