package org.kelmora.game;

import static org.junit.Assert.fail;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import org.json.JSONArray;
import org.json.JSONException;
import org.json.JSONObject;
import org.junit.After;
import org.junit.Before;
import org.junit.Rule;
import org.junit.rules.TemporaryFolder;

/**
 * The game's native library in a real JVM, driven through the host's own native methods as the
 * activity and its GL view drive it (NativeBridge), with the host's own classes on the other side:
 * AppActivity's static methods answer the game's requests and DeviceRecords keeps its records. No
 * framework runs here (that needs Robolectric or a device): the activity's part in answering the
 * requests is played by a RecordingScreen, which keeps what the activity would show and open, and the
 * game's part is seen in its trace and dump. Each test starts a fresh game on the title screen, as a
 * new process does.
 */
public abstract class BridgeTest {
    /** A phone's portrait screen, taller than the game's 3:4 frame. */
    static final int WIDTH = 1080;
    static final int HEIGHT = 1920;
    private static final long FRAME_NANOS = 1_000_000_000L / 60;
    // The GL thread's clock (System.nanoTime), which runs on across activities.
    private static long nanos = 1_000_000_000L;

    @Rule public TemporaryFolder files = new TemporaryFolder();
    protected File recordsFolder;
    protected RecordingScreen screen;
    protected HostRequests requests;
    /** The wall clock the activity gives the gate (System.currentTimeMillis), in milliseconds. */
    protected long nowMillis = 1_780_000_000_000L;

    @Before
    public void startGame() {
        NativeBridge.load();
        NativeTestHooks.endGame();
        recordsFolder = new File(files.getRoot(), AppActivity.RECORDS_FOLDER);
        showActivity();
    }

    @After
    public void endGame() {
        HostRequests.withdraw(requests);
        NativeTestHooks.endGame();
    }

    /** What an activity does when it is made (again): its records, its host requests, its surface. */
    protected void showActivity() {
        screen = new RecordingScreen();
        requests = new HostRequests(screen, Runnable::run, Runnable::run, () -> nowMillis);
        HostRequests.show(requests);
        DeviceRecords records = new DeviceRecords(recordsFolder, line -> NativeBridge.nativeLog("store", line));
        NativeBridge.nativeInit(null, records);
        NativeBridge.nativeSurfaceCreated();
        NativeBridge.nativeSurfaceChanged(surfaceWidth(), surfaceHeight());
    }

    /** The view's size: a tall phone unless a test says otherwise. */
    protected int surfaceWidth() {
        return WIDTH;
    }

    protected int surfaceHeight() {
        return HEIGHT;
    }

    /** Displayed frames, as the GL thread draws them. */
    protected static void frames(int count) {
        for (int i = 0; i < count; i++) {
            nanos += FRAME_NANOS;
            NativeBridge.nativeDrawFrame(nanos);
        }
    }

    /** The GL thread's clock now, as System.nanoTime gives it. */
    protected static long nanoTime() {
        return nanos;
    }

    /** Time passes with no frame drawn (the view is paused). */
    protected static void away(double s) {
        nanos += (long) (s * 1e9);
    }

    protected static void seconds(double s) {
        frames((int) Math.round(s * 60));
    }

    protected static String scene() {
        try {
            return new JSONObject(NativeTestHooks.dumpScene()).getString("scene");
        } catch (JSONException e) {
            throw new AssertionError("the dump is not JSON", e);
        }
    }

    /** A finger down and up on the centre of the node as it is drawn, in the view's pixels. */
    protected static void tap(String name) {
        float[] centre = centreOf(name);
        float[] at = NativeTestHooks.toSurface(centre[0], centre[1]);
        NativeBridge.nativeTouch(NativeBridge.TOUCH_DOWN, 0, at[0], at[1]);
        seconds(0.1);
        NativeBridge.nativeTouch(NativeBridge.TOUCH_UP, 0, at[0], at[1]);
        seconds(0.1);
    }

    /** The centre of the named node as it is drawn, in design points (y up). */
    protected static float[] centreOf(String name) {
        try {
            JSONArray nodes = new JSONObject(NativeTestHooks.dumpScene()).getJSONArray("nodes");
            for (int i = 0; i < nodes.length(); i++) {
                JSONObject n = nodes.getJSONObject(i);
                if (!name.equals(n.getString("name"))) continue;
                JSONArray box = n.getJSONArray("world");
                return new float[] {
                    (float) (box.getDouble(0) + box.getDouble(2) / 2), (float) (box.getDouble(1) + box.getDouble(3) / 2)
                };
            }
        } catch (JSONException e) {
            throw new AssertionError("the dump is not JSON", e);
        }
        fail("no node " + name + " on " + scene());
        return null;
    }

    /** The trace's lines of one kind ("ev") since the game started. */
    protected static List<JSONObject> events(String kind) {
        List<JSONObject> out = new ArrayList<>();
        for (String line : NativeTestHooks.trace().split("\n")) {
            if (line.isEmpty()) continue;
            try {
                JSONObject e = new JSONObject(line);
                if (kind.equals(e.getString("ev"))) out.add(e);
            } catch (JSONException e) {
                throw new AssertionError("a trace line is not JSON: " + line, e);
            }
        }
        return out;
    }

    /** The host requests the game made, each with whether AppActivity ran it without throwing. */
    protected static List<String> hostCalls() {
        List<String> out = new ArrayList<>();
        for (JSONObject e : events("host")) out.add(e.optString("method") + (e.optBoolean("ran") ? "" : " (failed)"));
        return out;
    }

    /** The texts of the platform's log lines with that tag. */
    protected static List<String> platformLog(String tag) {
        List<String> out = new ArrayList<>();
        for (JSONObject e : events("platform_log")) if (tag.equals(e.optString("tag"))) out.add(e.optString("text"));
        return out;
    }
}
