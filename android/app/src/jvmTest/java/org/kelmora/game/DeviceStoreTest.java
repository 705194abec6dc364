package org.kelmora.game;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertNull;
import static org.junit.Assert.assertTrue;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.Collections;
import org.junit.Before;
import org.junit.Test;

/** The game's device store through JNI into the host's records, one file a record in the app's folder. */
public class DeviceStoreTest extends BridgeTest {
    /** The game is made, and its store installed, at the view's first frame. */
    @Before
    public void firstFrame() {
        frames(1);
    }

    private static byte[] bytes(String s) {
        return s.getBytes(StandardCharsets.UTF_8);
    }

    @Test
    public void aRecordIsReadBackAfterTheActivityIsMadeAgain() throws IOException {
        byte[] book = {0, 1, 2, (byte) 0xff, 'k', 0};  // any bytes, a NUL among them
        assertTrue(NativeTestHooks.storeWrite("sticker-book", book));
        assertArrayEquals(book, Files.readAllBytes(new File(recordsFolder, "sticker-book").toPath()));
        // The system destroys the activity and makes a new one; the process and its game live on.
        showActivity();
        seconds(1);
        assertArrayEquals(book, NativeTestHooks.storeRead("sticker-book"));
        assertTrue(NativeTestHooks.storeWrite("sticker-book", bytes("two")));
        assertArrayEquals(bytes("two"), NativeTestHooks.storeRead("sticker-book"));
        assertEquals("only the record is in the folder", Collections.singletonList("sticker-book"),
                java.util.Arrays.asList(recordsFolder.list()));
    }

    @Test
    public void aMissingRecordIsNoneAndRemovingIsFinal() {
        assertNull(NativeTestHooks.storeRead("never"));
        assertTrue("removing what never was", NativeTestHooks.storeRemove("never"));
        assertTrue(NativeTestHooks.storeWrite("gate", bytes("x")));
        assertTrue(NativeTestHooks.storeRemove("gate"));
        assertNull(NativeTestHooks.storeRead("gate"));
        assertFalse(new File(recordsFolder, "gate").exists());
    }

    @Test
    public void aRefusedWriteLeavesTheGamePlaying() throws IOException {
        seconds(3);
        // The storage refuses: where the records folder would be there is a file.
        assertTrue(recordsFolder.getParentFile().isDirectory() || recordsFolder.getParentFile().mkdirs());
        Files.write(recordsFolder.toPath(), bytes("not a folder"));
        assertFalse(NativeTestHooks.storeWrite("sticker-book", bytes("lost")));
        assertNull(NativeTestHooks.storeRead("sticker-book"));
        assertTrue(platformLog("store").toString(), platformLog("store").get(0).startsWith("cannot make the records folder"));
        // The game goes on: the back key still asks the exit dialog.
        NativeBridge.nativeBack();
        assertEquals(Collections.singletonList("extiDialog"), hostCalls());
        tap("playButton");
        seconds(2);
        assertEquals("Level_Screen", scene());
    }

    @Test
    public void aWriteThatFailsKeepsTheOldRecordWhole() throws IOException {
        assertTrue(NativeTestHooks.storeWrite("sticker-book", bytes("old")));
        // The new copy cannot be made (a folder stands where it goes): the old record stays.
        assertTrue(new File(recordsFolder, "sticker-book.new").mkdir());
        assertFalse(NativeTestHooks.storeWrite("sticker-book", bytes("new")));
        assertArrayEquals(bytes("old"), NativeTestHooks.storeRead("sticker-book"));
    }

    @Test
    public void aRecordTooLargeOnDiskIsNotReadAndSaysSoOnce() throws IOException {
        assertTrue(recordsFolder.mkdirs());
        Files.write(new File(recordsFolder, "big").toPath(), new byte[DeviceRecords.MAX_RECORD_BYTES + 1]);
        assertNull(NativeTestHooks.storeRead("big"));
        assertNull(NativeTestHooks.storeRead("big"));
        assertEquals(1, platformLog("store").size());
        assertFalse("the game refuses to write one", NativeTestHooks.storeWrite("big", new byte[DeviceRecords.MAX_RECORD_BYTES + 1]));
        assertTrue(NativeTestHooks.storeWrite("big", new byte[DeviceRecords.MAX_RECORD_BYTES]));
        assertEquals(DeviceRecords.MAX_RECORD_BYTES, NativeTestHooks.storeRead("big").length);
    }

    @Test
    public void namesThatAreNotPlainFileNamesAreRefused() {
        for (String key : new String[] {"", "../escape", "a.new", "Upper", "a/b", "123456789012345678901234567890123"}) {
            assertFalse(key, NativeTestHooks.storeWrite(key, bytes("x")));
            assertNull(key, NativeTestHooks.storeRead(key));
        }
        assertFalse(recordsFolder.exists());
    }

    @Test
    public void recordsThatThrowAreRefusalsAndTheGamePlaysOn() {
        DeviceRecords throwing = new DeviceRecords(recordsFolder, line -> {}) {
            @Override
            public byte[] read(String key) {
                throw new SecurityException("no reading here");
            }

            @Override
            public boolean write(String key, byte[] bytes) {
                throw new SecurityException("no writing here");
            }
        };
        NativeBridge.nativeInit(null, throwing);
        for (int i = 0; i < 2; i++) {
            assertFalse(NativeTestHooks.storeWrite("sticker-book", bytes("x")));
            assertNull(NativeTestHooks.storeRead("sticker-book"));
        }
        assertEquals("each call's first exception is logged, once",
                java.util.Arrays.asList("the host's records threw in write (later ones are not logged)",
                        "the host's records threw in read (later ones are not logged)"),
                platformLog("store"));
        seconds(3);
        NativeBridge.nativeBack();
        assertEquals(Collections.singletonList("extiDialog"), hostCalls());
    }

    @Test
    public void withoutRecordsTheGameKeepsNothingAndGoesOn() {
        NativeBridge.nativeInit(null, null);
        assertFalse(NativeTestHooks.storeWrite("sticker-book", bytes("x")));
        seconds(3);
        NativeBridge.nativeBack();
        assertEquals(Collections.singletonList("extiDialog"), hostCalls());
    }
}
