package org.kelmora.game;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import java.util.Arrays;
import java.util.Collections;
import org.junit.Test;

/**
 * The activity's calls reaching the game (touches, pause and resume; the back key is in LinksTest
 * with the exit question it brings) and the ad request reaching AppActivity, which only logs it.
 */
public class GameCallsTest extends BridgeTest {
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
        away(30);
        NativeBridge.nativeResume(nanoTime());
        assertEquals(1, events("sfx_resume_all").size());
        assertEquals("sound is on: the music goes on", resumesBefore + 1, events("music_resume").size());
        long steps = NativeTestHooks.stepsRun();
        frames(1);
        assertEquals("the first frame back runs its own step, no catch-up of the time away", steps + 1,
                NativeTestHooks.stepsRun());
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

    /** The named node's box on the screen after a fresh launch on a view of that size. */
    private String launchedBoxOf(String name, int width, int height) {
        NativeTestHooks.endGame();
        showActivity();
        NativeBridge.nativeSurfaceChanged(width, height);
        seconds(0.5);
        float[] c = centreOf(name);
        return c[0] + " " + c[1];
    }

    @Test
    public void theFirstScreenIsLaidOutOnTheViewsOwnSize() {
        // A tall phone first (the controls at the top edge lift into the surround), then two 3:4
        // views, where nothing lifts: the second launch must not keep the phone's layout.
        String phone = launchedBoxOf("stickerBookButton", 1080, 1920);
        String tablet = launchedBoxOf("stickerBookButton", 1536, 2048);
        assertEquals(launchedBoxOf("stickerBookButton", 768, 1024), tablet);
        assertTrue(phone + " vs " + tablet, !phone.equals(tablet));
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
