package org.kelmora.game;

import static org.junit.Assert.assertEquals;

import org.junit.Test;

/**
 * The gate's keys as the host's keypad sends them to the game's own gate (the links' tests play it
 * whole): the labels and their order, Clear, OK on nothing, keys that are not on the keypad.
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

    @Test
    public void theKeypadIsLaidOutAsTheOtherHostsLayItOut() {
        StringBuilder labels = new StringBuilder();
        for (int key = 0; key < NativeBridge.GATE_KEY_COUNT; key++) {
            labels.append(NativeBridge.nativeGateKeyLabel(key)).append(' ');
        }
        assertEquals("1 2 3 4 5 6 7 8 9 C 0 OK Cancel ", labels.toString());
    }

    @Test
    public void clearEmptiesTheEntryAndOkOnNothingIsNoAnswer() {
        open();
        press(keyFor('1'));
        assertEquals(NativeBridge.GATE_ASKING, press(NativeBridge.GATE_KEY_CLEAR));
        assertEquals("", NativeBridge.nativeGateEntry());
        assertEquals(NativeBridge.GATE_ASKING, press(NativeBridge.GATE_KEY_OK));
        assertEquals(NativeBridge.GATE_CLOSED, press(NativeBridge.GATE_KEY_CANCEL));
        assertEquals("nothing was locked", NativeBridge.GATE_ASKING, open());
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
