package org.kelmora.game;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import android.content.Intent;
import java.util.Arrays;
import java.util.Collections;
import org.junit.Test;

/**
 * Each link out, from the child's tap on the title panel to the intent the activity starts: the game
 * asks the host, AppActivity's static method hands the request to the activity showing, the parental
 * gate asks, and only the right answer opens the link.
 */
public class LinksTest extends BridgeTest {
    private static final String STORE = "https://play.google.com/store/apps/details?id=org.kelmora.game";
    private static final String MAKER = "https://play.google.com/store/apps/developer?id=Kelmora";

    /** The key that shows that label on the keypad. */
    private static int keyLabelled(String label) {
        for (int key = 0; key < NativeBridge.GATE_KEY_COUNT; key++) {
            if (label.equals(NativeBridge.nativeGateKeyLabel(key))) return key;
        }
        throw new AssertionError("no key " + label);
    }

    /** Reads the question on the card and types its answer (or one more), then OK. */
    private void answer(boolean right) {
        int typed = GateQuestions.answerTo(screen.question) + (right ? 0 : 1);
        for (char digit : String.valueOf(typed).toCharArray()) requests.press(keyLabelled(String.valueOf(digit)));
        assertEquals("the card shows what was typed", String.valueOf(typed), screen.typed);
        requests.press(keyLabelled("OK"));
    }

    private void startOnTheTitle() {
        NativeTestHooks.endGame();
        showActivity();
        seconds(2.5);
    }

    @Test
    public void eachLinkOpensItsPageOnceTheGateIsPassed() {
        String[][] cases = {
            {"rateButton", Intent.ACTION_VIEW, STORE},
            {"moreButton", Intent.ACTION_VIEW, MAKER},
        };
        for (String[] c : cases) {
            startOnTheTitle();
            tap(c[0]);
            assertEquals(c[0], Collections.singletonList("gate"), screen.shown);
            assertEquals("_", screen.typed);
            answer(true);
            assertFalse(screen.gateShowing);
            assertEquals(c[0], Arrays.asList("gate", "open"), screen.shown);
            assertEquals(c[0], 1, hostCalls().size());
            Intent intent = screen.opened.get(0);
            assertEquals(c[0], c[1], intent.getAction());
            assertEquals(c[0], c[2], intent.getDataString());
        }
    }

    @SuppressWarnings("deprecation")  // the typed getParcelableExtra is API 33's
    @Test
    public void shareOpensTheShareSheetWithTheGamesAddress() {
        startOnTheTitle();
        tap("shareButton");
        answer(true);
        assertEquals(Collections.singletonList("shareApp"), hostCalls());
        assertEquals(1, screen.opened.size());
        Intent chooser = screen.opened.get(0);
        assertEquals(Intent.ACTION_CHOOSER, chooser.getAction());
        Intent send = chooser.getParcelableExtra(Intent.EXTRA_INTENT);
        assertEquals(Intent.ACTION_SEND, send.getAction());
        assertEquals("text/plain", send.getType());
        assertEquals(STORE, send.getStringExtra(Intent.EXTRA_TEXT));
    }

    @Test
    public void aWrongAnswerOpensNothingAndShutsEveryLinkForHalfAMinute() {
        startOnTheTitle();
        tap("rateButton");
        answer(false);
        assertTrue(screen.opened.isEmpty());
        assertFalse(screen.gateShowing);
        assertEquals(Arrays.asList("gate", "locked"), screen.shown);
        assertEquals("That was not right. Ask a grown-up: the question comes back in 30 seconds.", screen.locked);

        nowMillis += 20_000;
        seconds(1.5);  // past the panel's one-second guard against a second tap
        tap("shareButton");
        assertEquals("a locked gate asks nothing and opens nothing", Arrays.asList("gate", "locked", "locked"), screen.shown);
        assertEquals("That was not right. Ask a grown-up: the question comes back in 10 seconds.", screen.locked);

        nowMillis += 10_000;
        seconds(1.5);
        tap("moreButton");
        assertTrue("after the lock-out it asks again", screen.gateShowing);
        answer(true);
        assertEquals(MAKER, screen.opened.get(0).getDataString());
    }

    @Test
    public void theLockOutOutlivesTheProcessAndGrowsWithEveryMissInARow() {
        startOnTheTitle();
        tap("rateButton");
        answer(false);
        assertTrue("the lock is kept in the app's records", new java.io.File(recordsFolder, "gate-lock").isFile());

        // The system ends the process; a new one starts, with the same records.
        nowMillis += 10_000;
        startOnTheTitle();
        tap("rateButton");
        assertFalse("still locked after the restart", screen.gateShowing);
        assertEquals("That was not right. Ask a grown-up: the question comes back in 20 seconds.", screen.locked);

        nowMillis += 20_000;
        seconds(1.5);
        tap("rateButton");
        answer(false);
        assertEquals("the second miss in a row: a minute",
                "That was not right. Ask a grown-up: the question comes back in 60 seconds.", screen.locked);
        nowMillis += 60_000;
        seconds(1.5);
        tap("rateButton");
        answer(false);
        assertEquals("the third: five minutes",
                "That was not right. Ask a grown-up: the question comes back in 5 minutes.", screen.locked);
        nowMillis += 300_000;
        seconds(1.5);
        tap("rateButton");
        answer(true);
        assertEquals(STORE, screen.opened.get(0).getDataString());
        assertTrue(screen.opened.size() == 1);
    }

    @Test
    public void cancelOpensNothingAndShutsNothing() {
        startOnTheTitle();
        tap("rateButton");
        requests.press(keyLabelled("4"));
        requests.press(keyLabelled("Cancel"));
        assertFalse(screen.gateShowing);
        assertTrue(screen.opened.isEmpty());
        seconds(1.5);
        tap("rateButton");
        assertTrue("the gate asks again at once", screen.gateShowing);
        assertEquals("with nothing typed", "_", screen.typed);
    }

    @Test
    public void aSecondRequestWhileTheGateAsksAsksNothingMore() {
        startOnTheTitle();
        tap("rateButton");
        String question = screen.question;
        seconds(1.5);
        tap("shareButton");
        assertEquals(Collections.singletonList("gate"), screen.shown);
        assertEquals(question, screen.question);
        answer(true);
        assertEquals("the link first asked for opens", Intent.ACTION_VIEW, screen.opened.get(0).getAction());
    }

    @Test
    public void theBackKeyOnTheTitleAsksWhetherToLeave() {
        seconds(3);
        NativeBridge.nativeBack();
        assertEquals("the game's own spelling reaches the activity", Collections.singletonList("extiDialog"),
                hostCalls());
        assertEquals(Collections.singletonList("leave?"), screen.shown);
    }

    @Test
    public void aRequestWithNoActivityShowingIsDroppedAndLogged() {
        seconds(3);
        HostRequests.withdraw(requests);
        NativeBridge.nativeBack();
        assertTrue(screen.shown.isEmpty());
        assertEquals("the host ran it without failing", Collections.singletonList("extiDialog"), hostCalls());
        assertTrue(platformLog("host").contains("extiDialog: no activity is showing, the request is dropped"));
    }
}
