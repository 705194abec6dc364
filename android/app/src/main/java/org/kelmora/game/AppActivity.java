package org.kelmora.game;

import android.app.Activity;
import android.app.AlertDialog;
import android.app.Dialog;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.view.View;
import java.io.File;
import java.lang.ref.WeakReference;
import java.util.function.Consumer;

/**
 * The game's one activity. The native game calls its five static methods (the host requests, named as
 * the game names them, "extiDialog" spelt as the game spells it) from its GL thread; each hands its
 * work to the UI thread of the activity showing. The lifecycle, the surface, touches and the back key
 * go to the game on its thread. Every link out passes the parental gate first, and opens the store
 * or the share sheet through an ordinary intent: nothing else leaves the device.
 */
public class AppActivity extends Activity {
    /** The folder of the game's device records, inside the app's private files. */
    static final String RECORDS_FOLDER = "records";

    private static WeakReference<AppActivity> current = new WeakReference<>(null);
    /** How the surface is made: the GL view on a phone; the tests, which have no GL, give their own. */
    static GameSurface.Maker surfaceMaker = KelmoraView::new;

    private GameSurface surface;
    private Dialog showing;  // the exit question or the gate, at most one at a time

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        NativeBridge.load();
        current = new WeakReference<>(this);
        DeviceRecords records =
                new DeviceRecords(new File(getFilesDir(), RECORDS_FOLDER), line -> NativeBridge.nativeLog("store", line));
        NativeBridge.nativeInit(getAssets(), records);
        surface = surfaceMaker.make(this);
        setContentView(surface.view());
    }

    @Override
    protected void onResume() {
        super.onResume();
        hideSystemBars();
        surface.onResume();
        surface.onGameThread(NativeBridge::nativeResume);
    }

    @Override
    protected void onPause() {
        super.onPause();
        surface.onGameThread(NativeBridge::nativePause);
        surface.onPause();
    }

    @Override
    protected void onDestroy() {
        if (showing != null) showing.dismiss();
        showing = null;
        if (current.get() == this) current = new WeakReference<>(null);
        super.onDestroy();
    }

    /** The back key is the game's: the title asks whether to leave, other screens go back. */
    @SuppressWarnings("deprecation")
    @Override
    public void onBackPressed() {
        surface.onGameThread(NativeBridge::nativeBack);
    }

    // --- the host requests -------------------------------------------------------------------

    /** The game carries no ad network, as children's store rules ask: nothing is shown. */
    public static void showFullAd() {
        NativeBridge.nativeLog("host", "showFullAd: this game shows no ads");
    }

    public static void extiDialog() {
        onUi(AppActivity::askToLeave);
    }

    public static void shareApp() {
        onUi(a -> a.behindGate(a::shareLink));
    }

    public static void rateUs() {
        onUi(a -> a.behindGate(a::openStorePage));
    }

    public static void moreGames() {
        onUi(a -> a.behindGate(a::openMoreGames));
    }

    private static void onUi(Consumer<AppActivity> work) {
        AppActivity a = current.get();
        if (a == null) return;
        a.runOnUiThread(() -> {
            if (!a.isFinishing() && !a.isDestroyed()) work.accept(a);
        });
    }

    private boolean dialogShowing() {
        return showing != null && showing.isShowing();
    }

    private void askToLeave() {
        if (dialogShowing()) return;
        showing = new AlertDialog.Builder(this)
                .setTitle("Kelmora")
                .setMessage("Leave the game?")
                .setPositiveButton("Yes", (d, which) -> finish())
                .setNegativeButton("No", null)
                .create();
        showing.show();
    }

    private void behindGate(Runnable link) {
        if (dialogShowing()) return;  // a second tap while asking asks nothing more
        showing = ParentalGateDialog.thenOpen(this, link);
    }

    private void openStorePage() {
        open(new Intent(Intent.ACTION_VIEW), "rateUs");
    }

    private void openMoreGames() {
        open(new Intent(Intent.ACTION_VIEW), "moreGames");
    }

    private void shareLink() {
        String address = NativeBridge.nativeLinkAddress("shareApp");
        if (address == null) return;  // the game has logged that it has none
        Intent send = new Intent(Intent.ACTION_SEND).setType("text/plain").putExtra(Intent.EXTRA_TEXT, address);
        start(Intent.createChooser(send, null), "shareApp");
    }

    private void open(Intent view, String method) {
        String address = NativeBridge.nativeLinkAddress(method);
        if (address == null) return;
        start(view.setData(Uri.parse(address)), method);
    }

    private void start(Intent intent, String method) {
        try {
            startActivity(intent);
        } catch (ActivityNotFoundException e) {
            NativeBridge.nativeLog("host", method + ": nothing on this device opens " + intent);
        }
    }

    /** Full screen while playing; a swipe from the edge shows the bars for a moment. */
    @SuppressWarnings("deprecation")  // in API 30 and later the flags still work, through the insets controller
    private void hideSystemBars() {
        surface.view().setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY | View.SYSTEM_UI_FLAG_FULLSCREEN
                | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN);
    }
}
