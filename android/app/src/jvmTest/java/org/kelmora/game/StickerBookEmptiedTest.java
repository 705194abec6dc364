package org.kelmora.game;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import java.io.IOException;
import org.junit.Test;

/** A grown-up past the gate empties the book, on the page and on the device. */
public class StickerBookEmptiedTest extends StickerBookScreen {
    @Test
    public void aGrownUpPastTheGateEmptiesTheBookOnTheDevice() throws IOException {
        openTheBookOnTheFacePage();
        tap("emptyBookButton");
        assertTrue("the gate asks first", screen.gateShowing);
        assertEquals("nothing is emptied while it asks", 255, opacityOf("stickerSprites[0]"));
        answer(true);
        seconds(0.2);
        assertTrue("the sticker is gone from the page", opacityOf("stickerSprites[0]") < 100);
        assertFalse("and from the device", bookFile().exists());
        assertTrue(screen.opened.isEmpty());
    }
}
