package org.kelmora.game;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.Test;

/**
 * The gate in front of every link, as the host's keypad drives it: the game's own rule and lock-out,
 * on the activity's clock (SystemClock.elapsedRealtime, handed over with every key).
 */
public class ParentalGateTest extends BridgeTest {
    private long now = 1_000_000;

    private int open() {
        return NativeBridge.nativeGateOpen(now);
    }

    private int press(int key) {
        return NativeBridge.nativeGatePress(key, now);
    }

    /** The key whose label is that digit, as the keypad shows it. */
    private static int keyFor(char digit) {
        for (int key = 0; key < NativeBridge.GATE_KEY_COUNT; key++) {
            if (String.valueOf(digit).equals(NativeBridge.nativeGateKeyLabel(key))) return key;
        }
        throw new AssertionError("no key " + digit);
    }

    /** Reads the question the dialog shows and types its answer, or the answer plus one. */
    private int answer(boolean right) {
        String question = NativeBridge.nativeGateQuestion();
        Matcher m = Pattern.compile("Ask a grown-up: how much is (\\d) x (\\d)\\?").matcher(question);
        assertTrue(question, m.matches());
        int product = Integer.parseInt(m.group(1)) * Integer.parseInt(m.group(2)) + (right ? 0 : 1);
        for (char c : String.valueOf(product).toCharArray()) assertEquals(NativeBridge.GATE_ASKING, press(keyFor(c)));
        assertEquals(String.valueOf(product), NativeBridge.nativeGateEntry());
        return press(NativeBridge.GATE_KEY_OK);
    }

    @Test
    public void theKeypadIsLaidOutAsTheOtherHostsLayItOut() {
        StringBuilder labels = new StringBuilder();
        for (int key = 0; key < NativeBridge.GATE_KEY_COUNT; key++) labels.append(NativeBridge.nativeGateKeyLabel(key)).append(' ');
        assertEquals("1 2 3 4 5 6 7 8 9 C 0 OK Cancel ", labels.toString());
    }

    @Test
    public void theRightAnswerPasses() {
        assertEquals(NativeBridge.GATE_ASKING, open());
        assertEquals(NativeBridge.GATE_PASSED, answer(true));
    }

    @Test
    public void aWrongAnswerLocksTheGateForHalfAMinute() {
        open();
        assertEquals(NativeBridge.GATE_FAILED, answer(false));
        now += 29_000;
        assertEquals("asking again while locked shows the lock, no question", NativeBridge.GATE_LOCKED, open());
        assertEquals(1.0, NativeBridge.nativeGateSecondsLocked(now), 1e-6);
        assertEquals("no key opens a locked gate", NativeBridge.GATE_LOCKED, press(NativeBridge.GATE_KEY_OK));
        now += 1_001;
        assertEquals(NativeBridge.GATE_ASKING, open());
        assertEquals(NativeBridge.GATE_PASSED, answer(true));
    }

    @Test
    public void cancelClosesWithoutALockOut() {
        open();
        press(keyFor('4'));
        assertEquals(NativeBridge.GATE_CLOSED, press(NativeBridge.GATE_KEY_CANCEL));
        assertEquals(NativeBridge.GATE_ASKING, open());
        assertEquals("a new question starts with nothing typed", "", NativeBridge.nativeGateEntry());
    }

    @Test
    public void clearEmptiesTheEntryAndOkOnNothingIsNoAnswer() {
        open();
        press(keyFor('1'));
        assertEquals(NativeBridge.GATE_ASKING, press(NativeBridge.GATE_KEY_CLEAR));
        assertEquals("", NativeBridge.nativeGateEntry());
        assertEquals(NativeBridge.GATE_ASKING, press(NativeBridge.GATE_KEY_OK));
        assertEquals(NativeBridge.GATE_PASSED, answer(true));
    }

    @Test
    public void aKeyOutsideTheKeypadChangesNothing() {
        open();
        assertEquals(NativeBridge.GATE_ASKING, press(-1));
        assertEquals(NativeBridge.GATE_ASKING, press(NativeBridge.GATE_KEY_COUNT));
        assertEquals(null, NativeBridge.nativeGateKeyLabel(NativeBridge.GATE_KEY_COUNT));
        assertEquals("", NativeBridge.nativeGateEntry());
    }
}
