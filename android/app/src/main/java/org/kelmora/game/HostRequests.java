package org.kelmora.game;

import android.content.Intent;
import android.net.Uri;
import java.util.concurrent.Executor;
import java.util.function.LongSupplier;

/**
 * What the host does for each of the game's requests, apart from drawing it: the exit question, the
 * parental gate in front of every link out and the link's intent once the gate is passed. The rule and
 * the lock-out of the gate are the game's own (the native gate every host shares). The activity
 * showing draws what this asks for (its Screen) and makes one of these its own while it is shown.
 */
final class HostRequests {
    /** What the activity shows the player. */
    interface Screen {
        /** "Leave the game?" with Yes (the activity ends) and No. */
        void askToLeave();

        /** The gate's card with its keypad, shown or brought up to date. */
        void showGate(String question, String typed);

        void closeGate();

        /** The gate is shut for a while: says so, with nothing to type. */
        void showLocked(String text);

        /** Leaves the game for the store or the share sheet. */
        void open(Intent intent);
    }

    private static volatile HostRequests current;

    /** What a grown-ups' request has for a ticket while the gate asks for a link. */
    private static final int NO_TICKET = 0;

    private final Screen screen;
    private final Executor uiThread;
    private final Executor gameThread;
    private final LongSupplier clock;  // the wall clock's milliseconds: the gate's lock is kept across restarts
    private String asking;  // what is behind the gate while it asks
    private int ticket = NO_TICKET;  // the game's, when that is a request of its own

    HostRequests(Screen screen, Executor uiThread, Executor gameThread, LongSupplier clock) {
        this.screen = screen;
        this.uiThread = uiThread;
        this.gameThread = gameThread;
        this.clock = clock;
    }

    /** These answer the game's requests from now on (the activity now showing). */
    static void show(HostRequests requests) {
        current = requests;
    }

    /** Forgets these unless others have taken over. */
    static void withdraw(HostRequests requests) {
        if (current == requests) current = null;
    }

    /**
     * A request from the game, on any thread: handed to the UI thread of the activity showing. With
     * none showing (the game asks while the activity is being made again), it is dropped.
     */
    static void post(String method) {
        HostRequests requests = current;
        if (requests == null) {
            NativeBridge.nativeLog("host", method + ": no activity is showing, the request is dropped");
            return;
        }
        requests.uiThread.execute(() -> requests.request(method));
    }

    /**
     * From the game, on its thread: a request of its own that only a grown-up may make
     * ("emptyStickerBook"). The gate asks; the game hears the answer on its thread
     * (NativeBridge.nativeGrownUpAnswered) and acts only on a pass.
     */
    static void askGrownUp(String method, int ticket) {
        HostRequests requests = current;
        if (requests == null) {
            NativeBridge.nativeLog("host", method + ": no activity is showing, the request is refused");
            NativeBridge.nativeGrownUpAnswered(ticket, false);
            return;
        }
        requests.uiThread.execute(() -> requests.openGate(method, ticket));
    }

    /** The intent that opens a link: the store's page, the maker's page, or the share sheet. */
    static Intent intentFor(String method, String address) {
        if ("shareApp".equals(method)) {
            Intent send = new Intent(Intent.ACTION_SEND).setType("text/plain").putExtra(Intent.EXTRA_TEXT, address);
            return Intent.createChooser(send, null);
        }
        return new Intent(Intent.ACTION_VIEW).setData(Uri.parse(address));
    }

    void request(String method) {
        switch (method) {
            case "extiDialog":
                screen.askToLeave();
                break;
            case "rateUs":
            case "moreGames":
            case "shareApp":
                openGate(method, NO_TICKET);
                break;
            default:
                NativeBridge.nativeLog("host", method + ": not a request this host answers");
        }
    }

    /** A key of the gate's keypad (NativeBridge.GATE_KEY_*; Cancel also for the back key or a tap beside it). */
    void press(int key) {
        if (asking == null) return;
        int state = NativeBridge.nativeGatePress(key, clock.getAsLong());
        if (state == NativeBridge.GATE_ASKING) {
            screen.showGate(NativeBridge.nativeGateQuestion(), typed());
            return;
        }
        String method = asking;
        int owed = ticket;
        asking = null;
        ticket = NO_TICKET;
        screen.closeGate();
        boolean passed = state == NativeBridge.GATE_PASSED;
        if (owed != NO_TICKET) answer(owed, passed);
        else if (passed) openLink(method);
        if (state == NativeBridge.GATE_FAILED) showLocked();
    }

    boolean gateAsking() {
        return asking != null;
    }

    private void openGate(String method, int owed) {
        if (asking != null) {  // a second request while it asks asks nothing more
            if (owed != NO_TICKET) answer(owed, false);
            return;
        }
        if (NativeBridge.nativeGateOpen(clock.getAsLong()) == NativeBridge.GATE_LOCKED) {
            showLocked();
            if (owed != NO_TICKET) answer(owed, false);
            return;
        }
        asking = method;
        ticket = owed;
        screen.showGate(NativeBridge.nativeGateQuestion(), typed());
    }

    private void answer(int owed, boolean passed) {
        gameThread.execute(() -> NativeBridge.nativeGrownUpAnswered(owed, passed));
    }

    private void showLocked() {
        screen.showLocked(NativeBridge.nativeGateLockedText(clock.getAsLong()));
    }

    private static String typed() {
        String entry = NativeBridge.nativeGateEntry();
        return entry.isEmpty() ? "_" : entry;
    }

    private void openLink(String method) {
        String address = NativeBridge.nativeLinkAddress(method);
        if (address == null) return;  // the game has logged that the build has none
        screen.open(intentFor(method, address));
    }
}
