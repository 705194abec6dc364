package org.kelmora.game;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import org.json.JSONArray;
import org.json.JSONException;
import org.json.JSONObject;

/**
 * The sticker book kept in the host's records, and emptied only by a grown-up past the host's gate: the
 * game's own request behind the gate, answered on the game's thread. Each case is a test class of its
 * own, and so a process of its own, as a child's days with the game are.
 */
public abstract class StickerBookScreen extends BridgeTest {
    protected static final String BOOK = "kelmora sticker book 1\nface 0\n";

    protected File bookFile() {
        return new File(recordsFolder, "stickers");
    }

    protected static int opacityOf(String name) {
        try {
            JSONArray nodes = new JSONObject(NativeTestHooks.dumpScene()).getJSONArray("nodes");
            for (int i = 0; i < nodes.length(); i++) {
                JSONObject n = nodes.getJSONObject(i);
                if (name.equals(n.getString("name"))) return n.getInt("opacity");
            }
        } catch (JSONException e) {
            throw new AssertionError(e);
        }
        throw new AssertionError("no node " + name);
    }

    protected void openTheBookOnTheFacePage() throws IOException {
        assertTrue(recordsFolder.mkdirs());
        Files.write(bookFile().toPath(), BOOK.getBytes(StandardCharsets.UTF_8));
        seconds(3);  // past the title's input lock
        tap("stickerBookButton");
        seconds(1);
        assertEquals("Sticker_Book", scene());
        for (int turn = 0; turn < 3 && opacityOf("stickerSprites[0]") != 255; turn++) {
            tap("nextPageButton");
            seconds(0.3);
        }
        assertEquals("the kept face sticker is stuck in", 255, opacityOf("stickerSprites[0]"));
    }

    protected void answer(boolean right) {
        int typed = GateQuestions.answerTo(screen.question) + (right ? 0 : 1);
        for (char digit : String.valueOf(typed).toCharArray()) {
            requests.press(digit == '0' ? NativeBridge.GATE_KEY_ZERO : digit - '1');
        }
        requests.press(NativeBridge.GATE_KEY_OK);
    }
}
