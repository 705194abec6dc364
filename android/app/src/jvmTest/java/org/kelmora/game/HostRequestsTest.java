package org.kelmora.game;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import java.util.Collections;
import org.junit.Test;

/**
 * Each of the five host requests, made by the game where the child makes it, reaching AppActivity's
 * static method of that name through the native host services, and the activity's calls reaching the
 * game: its touches, its back key, its pause and resume.
 */
public class HostRequestsTest extends BridgeTest {
    @Test
    public void theBackKeyOnTheTitleAsksTheHostsExitDialog() {
        seconds(3);
        assertEquals("Main_Screen", scene());
        NativeBridge.nativeBack();
        assertEquals("the game's own spelling reaches the activity",
                Collections.singletonList("extiDialog"), hostCalls());
    }

    @Test
    public void aTapOnPlayOpensTheSelectionWhichAsksForAnAdThatIsOnlyLogged() {
        seconds(3);
        tap("playButton");
        seconds(2);
        assertEquals("Level_Screen", scene());
        assertEquals(Collections.singletonList("showFullAd"), hostCalls());
        assertTrue(platformLog("host").contains("showFullAd: this game shows no ads"));
    }

    @Test
    public void theTitlePanelsLinksReachTheActivity() {
        String[][] cases = {{"rateButton", "rateUs"}, {"moreButton", "moreGames"}, {"shareButton", "shareApp"}};
        for (String[] c : cases) {
            NativeTestHooks.endGame();
            showActivity();
            seconds(2.5);
            tap(c[0]);
            seconds(0.5);
            assertEquals(c[0], Collections.singletonList(c[1]), hostCalls());
        }
    }

    @Test
    public void pauseHaltsTheSoundAndTheGameAndResumeBringsThemBack() {
        seconds(3);
        assertEquals(0, events("music_pause").size());
        int resumesBefore = events("music_resume").size();
        NativeBridge.nativePause();
        assertEquals("pausing the activity pauses the music", 1, events("music_pause").size());
        assertEquals("and halts every effect where it is", 1, events("sfx_pause_all").size());
        String before = NativeTestHooks.dumpScene();
        seconds(2);  // the GL view draws no frames while paused; if it did, nothing would move
        assertEquals(before, NativeTestHooks.dumpScene());
        NativeBridge.nativeResume();
        assertEquals(1, events("sfx_resume_all").size());
        assertEquals("sound is on: the music goes on", resumesBefore + 1, events("music_resume").size());
        seconds(1);
        assertTrue("and the game moves again", !before.equals(NativeTestHooks.dumpScene()));
    }

    @Test
    public void aTouchOnTheTitleIsTheGamesOwn() {
        seconds(3);
        tap("titleSprite");  // the title's jingle
        seconds(0.2);
        assertTrue(events("sfx_play").toString(), events("sfx_play").toString().contains("Kelmora.mp3"));
        // A second finger while the first is down is not the game's.
        float[] at = NativeTestHooks.toSurface(centreOf("playButton")[0], centreOf("playButton")[1]);
        seconds(3);
        NativeBridge.nativeTouch(NativeBridge.TOUCH_DOWN, 0, 10, 10);
        NativeBridge.nativeTouch(NativeBridge.TOUCH_DOWN, 1, at[0], at[1]);
        NativeBridge.nativeTouch(NativeBridge.TOUCH_UP, 1, at[0], at[1]);
        NativeBridge.nativeTouch(NativeBridge.TOUCH_CANCEL, 0, 10, 10);
        seconds(2);
        assertEquals("Main_Screen", scene());
    }

    @Test
    public void eachLinkLeadsToTheBuildsAddress() {
        assertEquals("https://play.google.com/store/apps/details?id=org.kelmora.game",
                NativeBridge.nativeLinkAddress("rateUs"));
        assertEquals("https://play.google.com/store/apps/developer?id=Kelmora",
                NativeBridge.nativeLinkAddress("moreGames"));
        assertEquals("https://play.google.com/store/apps/details?id=org.kelmora.game",
                NativeBridge.nativeLinkAddress("shareApp"));
        for (String notALink : Arrays.asList("extiDialog", "showFullAd", "", "rateus")) {
            assertEquals(notALink, null, NativeBridge.nativeLinkAddress(notALink));
        }
    }
}
