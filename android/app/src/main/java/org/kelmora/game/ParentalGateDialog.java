package org.kelmora.game;

import android.app.Activity;
import android.app.Dialog;
import android.util.TypedValue;
import android.view.Gravity;
import android.widget.Button;
import android.widget.GridLayout;
import android.widget.LinearLayout;
import android.widget.TextView;
import java.util.function.IntConsumer;

/**
 * The parental gate's card: the question, the digits typed so far and a keypad of big keys (1-9, C,
 * 0, OK, then Cancel on a row of its own). It only draws: every key, and Cancel for the back key or a
 * tap beside the card, goes to HostRequests, which keeps the rule.
 */
final class ParentalGateDialog {
    static final String TITLE = "For parents";

    private final Dialog dialog;
    private final TextView question;
    private final TextView entry;

    ParentalGateDialog(Activity activity, IntConsumer press) {
        LinearLayout card = new LinearLayout(activity);
        card.setOrientation(LinearLayout.VERTICAL);
        int pad = dp(activity, 16);
        card.setPadding(pad, pad, pad, pad);
        question = new TextView(activity);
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
            button.setMinimumWidth(dp(activity, 80));
            button.setMinimumHeight(dp(activity, 64));
            final int pressed = key;
            button.setOnClickListener(v -> press.accept(pressed));
            GridLayout.LayoutParams at = new GridLayout.LayoutParams();
            if (key == NativeBridge.GATE_KEY_CANCEL) at.columnSpec = GridLayout.spec(0, 3, GridLayout.FILL);
            keys.addView(button, at);
        }
        card.addView(keys);

        dialog = new Dialog(activity);
        dialog.setTitle(TITLE);
        dialog.setContentView(card);
        dialog.setCanceledOnTouchOutside(true);
        dialog.setOnCancelListener(d -> press.accept(NativeBridge.GATE_KEY_CANCEL));
    }

    void show(String text, String typed) {
        question.setText(text);
        entry.setText(typed);
        if (!dialog.isShowing()) dialog.show();
    }

    /** Closes it without counting as Cancel. */
    void dismiss() {
        dialog.dismiss();
    }

    private static int dp(Activity activity, int value) {
        return (int) TypedValue.applyDimension(
                TypedValue.COMPLEX_UNIT_DIP, value, activity.getResources().getDisplayMetrics());
    }
}
