package org.kelmora.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.os.Bundle;
import android.view.View;
import java.io.File;

/**
 * The game's one activity. The native game calls its five static methods (the host requests, named as
 * the game names them, "extiDialog" spelt as the game spells it) from its GL thread; each is handed to
 * the UI thread of the activity showing (HostRequests). The lifecycle, the surface, touches and the
 * back key go to the game on its thread. Every link out passes the parental gate first, and opens the
 * store or the share sheet through an ordinary intent: nothing else leaves the device.
 */
public class AppActivity extends Activity implements HostRequests.Screen {
    /** The folder of the game's device records, inside the app's private files. */
    static final String RECORDS_FOLDER = "records";

    /** How the surface is made: the GL view; a test without GL can give its own. */
    static GameSurface.Maker surfaceMaker = KelmoraView::new;

    private GameSurface surface;
    private HostRequests requests;
    private AlertDialog leaveQuestion;
    private AlertDialog lockedNotice;
    private ParentalGateDialog gate;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        NativeBridge.load();
        DeviceRecords records =
                new DeviceRecords(new File(getFilesDir(), RECORDS_FOLDER), line -> NativeBridge.nativeLog("store", line));
        NativeBridge.nativeInit(getAssets(), records);
        requests = new HostRequests(this, work -> runOnUiThread(() -> {
            if (!isFinishing() && !isDestroyed()) work.run();
        }), work -> surface.onGameThread(work), System::currentTimeMillis);
        HostRequests.show(requests);
        surface = surfaceMaker.make(this);
        setContentView(surface.view());
    }

    @Override
    protected void onResume() {
        super.onResume();
        HostRequests.show(requests);
        hideSystemBars();
        surface.onResume();
        surface.onGameThread(() -> NativeBridge.nativeResume(System.nanoTime()));
    }

    @Override
    protected void onPause() {
        super.onPause();
        surface.onGameThread(NativeBridge::nativePause);
        surface.onPause();
    }

    @Override
    protected void onDestroy() {
        HostRequests.withdraw(requests);
        if (requests.gateAsking()) requests.press(NativeBridge.GATE_KEY_CANCEL);
        for (AlertDialog d : new AlertDialog[] {leaveQuestion, lockedNotice}) {
            if (d != null) d.dismiss();
        }
        if (gate != null) gate.dismiss();
        super.onDestroy();
    }

    /** The back key is the game's: the title asks whether to leave, other screens go back. */
    @SuppressWarnings("deprecation")
    @Override
    public void onBackPressed() {
        surface.onGameThread(NativeBridge::nativeBack);
    }

    // --- the host requests, called by the game on its thread ------------------------------------

    /** The game carries no ad network, as children's store rules ask: nothing is shown. */
    public static void showFullAd() {
        NativeBridge.nativeLog("host", "showFullAd: this game shows no ads");
    }

    public static void extiDialog() {
        HostRequests.post("extiDialog");
    }

    public static void shareApp() {
        HostRequests.post("shareApp");
    }

    public static void rateUs() {
        HostRequests.post("rateUs");
    }

    public static void moreGames() {
        HostRequests.post("moreGames");
    }

    // --- what HostRequests asks to show, on the UI thread ---------------------------------------

    @Override
    public void askToLeave() {
        if (leaveQuestion != null && leaveQuestion.isShowing()) return;
        leaveQuestion = new AlertDialog.Builder(this)
                .setTitle("Kelmora")
                .setMessage("Leave the game?")
                .setPositiveButton("Yes", (d, which) -> finish())
                .setNegativeButton("No", null)
                .create();
        leaveQuestion.show();
    }

    @Override
    public void showGate(String question, String typed) {
        if (gate == null) gate = new ParentalGateDialog(this, requests::press);
        gate.show(question, typed);
    }

    @Override
    public void closeGate() {
        if (gate != null) gate.dismiss();
    }

    @Override
    public void showLocked(String text) {
        if (lockedNotice != null) lockedNotice.dismiss();
        lockedNotice = new AlertDialog.Builder(this)
                .setTitle(ParentalGateDialog.TITLE)
                .setMessage(text)
                .setPositiveButton("OK", null)
                .create();
        lockedNotice.show();
    }

    @Override
    public void open(Intent intent) {
        try {
            startActivity(intent);
        } catch (ActivityNotFoundException e) {
            NativeBridge.nativeLog("host", "nothing on this device opens " + intent);
        }
    }

    /** Full screen while playing; a swipe from the edge shows the bars for a moment. */
    @SuppressWarnings("deprecation")  // from API 30 the insets controller; the flags still work there
    private void hideSystemBars() {
        surface.view().setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_FULLSCREEN
                | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
    }
}
