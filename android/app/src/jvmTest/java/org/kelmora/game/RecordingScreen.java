package org.kelmora.game;

import android.content.Intent;
import java.util.ArrayList;
import java.util.List;

/** The activity's side of HostRequests without the framework's views: what it would show, in order. */
final class RecordingScreen implements HostRequests.Screen {
    final List<String> shown = new ArrayList<>();
    final List<Intent> opened = new ArrayList<>();
    String question;
    String typed;
    String locked;
    boolean gateShowing;

    @Override
    public void askToLeave() {
        shown.add("leave?");
    }

    @Override
    public void showGate(String question, String typed) {
        if (!gateShowing) shown.add("gate");
        gateShowing = true;
        this.question = question;
        this.typed = typed;
    }

    @Override
    public void closeGate() {
        gateShowing = false;
    }

    @Override
    public void showLocked(String text) {
        shown.add("locked");
        locked = text;
    }

    @Override
    public void open(Intent intent) {
        shown.add("open");
        opened.add(intent);
    }
}
