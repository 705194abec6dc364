package org.kelmora.game;

import android.view.MotionEvent;
import android.view.View;

/**
 * What the activity shows the game on, and the thread the game runs on: on a phone the
 * GLSurfaceView and its GL thread (KelmoraView).
 */
interface GameSurface {
    interface Maker {
        GameSurface make(AppActivity activity);
    }

    View view();

    /** Runs the work on the game's thread, in order. */
    void onGameThread(Runnable work);

    void onPause();

    void onResume();

    /** Hands a touch to the game: every pointer by its id, in surface pixels. */
    static void forwardTouch(GameSurface surface, MotionEvent event) {
        final int action;
        switch (event.getActionMasked()) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                action = NativeBridge.TOUCH_DOWN;
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                action = NativeBridge.TOUCH_UP;
                break;
            case MotionEvent.ACTION_MOVE:
                action = NativeBridge.TOUCH_MOVE;
                break;
            case MotionEvent.ACTION_CANCEL:
                action = NativeBridge.TOUCH_CANCEL;
                break;
            default:
                return;
        }
        // The event is recycled when this returns: copy what the game thread needs.
        if (action == NativeBridge.TOUCH_MOVE || action == NativeBridge.TOUCH_CANCEL) {
            for (int i = 0; i < event.getPointerCount(); i++) {
                final int id = event.getPointerId(i);
                final float x = event.getX(i), y = event.getY(i);
                surface.onGameThread(() -> NativeBridge.nativeTouch(action, id, x, y));
            }
        } else {
            final int i = event.getActionIndex();
            final int id = event.getPointerId(i);
            final float x = event.getX(i), y = event.getY(i);
            surface.onGameThread(() -> NativeBridge.nativeTouch(action, id, x, y));
        }
    }
}
