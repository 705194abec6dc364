package org.kelmora.game;

import android.app.AlertDialog;
import android.app.Dialog;
import android.os.SystemClock;
import android.util.TypedValue;
import android.view.Gravity;
import android.widget.Button;
import android.widget.GridLayout;
import android.widget.LinearLayout;
import android.widget.TextView;

/**
 * The grown-up question in front of every link out. The rule and the lock-out are the game's own
 * (the native gate every host shares); this only draws the question and a keypad of big keys (1-9, C,
 * 0, OK, then Cancel) and passes each key on. A wrong answer opens nothing and says how long the gate
 * stays shut; Cancel, the back key or a tap beside the card close it without a lock-out.
 */
final class ParentalGateDialog {
    static final String TITLE = "For parents";

    private final AppActivity activity;
    private final Runnable onPassed;
    private Dialog dialog;
    private TextView entry;

    private ParentalGateDialog(AppActivity activity, Runnable onPassed) {
        this.activity = activity;
        this.onPassed = onPassed;
    }

    /** Asks, and runs `onPassed` on the UI thread once the answer is right. Returns the dialog shown. */
    static Dialog thenOpen(AppActivity activity, Runnable onPassed) {
        return new ParentalGateDialog(activity, onPassed).open();
    }

    static String lockedText(double seconds) {
        return "That was not right. Ask a grown-up: the question comes back in "
                + (int) Math.ceil(seconds - 0.001) + " seconds.";
    }

    private static long now() {
        return SystemClock.elapsedRealtime();
    }

    private Dialog open() {
        if (NativeBridge.nativeGateOpen(now()) == NativeBridge.GATE_LOCKED) return showLocked();

        LinearLayout card = new LinearLayout(activity);
        card.setOrientation(LinearLayout.VERTICAL);
        card.setPadding(dp(16), dp(16), dp(16), dp(16));
        TextView question = new TextView(activity);
        question.setText(NativeBridge.nativeGateQuestion());
        question.setTextSize(TypedValue.COMPLEX_UNIT_SP, 22);
        card.addView(question);
        entry = new TextView(activity);
        entry.setTextSize(TypedValue.COMPLEX_UNIT_SP, 32);
        entry.setGravity(Gravity.CENTER);
        card.addView(entry);

        GridLayout keys = new GridLayout(activity);
        keys.setColumnCount(3);
        for (int key = 0; key < NativeBridge.GATE_KEY_COUNT; key++) {
            Button button = new Button(activity);
            button.setText(NativeBridge.nativeGateKeyLabel(key));
            button.setTextSize(TypedValue.COMPLEX_UNIT_SP, 26);
            button.setMinimumWidth(dp(80));
            button.setMinimumHeight(dp(64));
            final int pressed = key;
            button.setOnClickListener(v -> press(pressed));
            GridLayout.LayoutParams at = new GridLayout.LayoutParams();
            if (key == NativeBridge.GATE_KEY_CANCEL) {
                at.columnSpec = GridLayout.spec(0, 3, GridLayout.FILL);  // a row of its own
            }
            keys.addView(button, at);
        }
        card.addView(keys);
        showEntry();

        dialog = new Dialog(activity);
        dialog.setTitle(TITLE);
        dialog.setContentView(card);
        dialog.setCanceledOnTouchOutside(true);
        // The back key and a tap beside the card: Cancel.
        dialog.setOnCancelListener(d -> NativeBridge.nativeGatePress(NativeBridge.GATE_KEY_CANCEL, now()));
        dialog.show();
        return dialog;
    }

    private void press(int key) {
        int state = NativeBridge.nativeGatePress(key, now());
        showEntry();
        if (state == NativeBridge.GATE_ASKING) return;
        dialog.dismiss();
        if (state == NativeBridge.GATE_PASSED) onPassed.run();
        else if (state == NativeBridge.GATE_FAILED) showLocked();
    }

    private void showEntry() {
        String typed = NativeBridge.nativeGateEntry();
        entry.setText(typed.isEmpty() ? "_" : typed);
    }

    private Dialog showLocked() {
        AlertDialog locked = new AlertDialog.Builder(activity)
                .setTitle(TITLE)
                .setMessage(lockedText(NativeBridge.nativeGateSecondsLocked(now())))
                .setPositiveButton("OK", null)
                .create();
        locked.show();
        return locked;
    }

    private int dp(int value) {
        return (int) TypedValue.applyDimension(
                TypedValue.COMPLEX_UNIT_DIP, value, activity.getResources().getDisplayMetrics());
    }
}
