package org.kelmora.game;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import org.junit.Test;

/** Cancel, a wrong answer and the lock-out leave the book as it was. */
public class StickerBookKeptTest extends StickerBookScreen {
    @Test
    public void aWrongAnswerOrCancelLeavesTheBookAsItWas() throws IOException {
        openTheBookOnTheFacePage();
        tap("emptyBookButton");
        requests.press(NativeBridge.GATE_KEY_CANCEL);
        seconds(1.5);
        tap("emptyBookButton");
        answer(false);
        seconds(0.2);
        assertEquals(255, opacityOf("stickerSprites[0]"));
        assertEquals(BOOK, new String(Files.readAllBytes(bookFile().toPath()), StandardCharsets.UTF_8));
        // Locked: asking again shows the lock and empties nothing.
        seconds(1.5);
        tap("emptyBookButton");
        assertEquals("locked", screen.shown.get(screen.shown.size() - 1));
        seconds(0.2);
        assertEquals(255, opacityOf("stickerSprites[0]"));
        assertTrue(bookFile().exists());
    }
}
