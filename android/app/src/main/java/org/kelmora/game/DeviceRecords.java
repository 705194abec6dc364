package org.kelmora.game;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.util.HashSet;
import java.util.Set;
import java.util.function.Consumer;

/**
 * The records the game keeps on the device (the sticker book, the gate's lock-out): one file per record
 * in the app's private folder, nothing anywhere else. A write goes to a new file that replaces the old
 * one only once it is whole on the disk, so a record is always the old bytes or the new ones. Called by
 * the native game on its thread.
 */
class DeviceRecords {
    /** As the game's store: a larger record is not read. */
    static final int MAX_RECORD_BYTES = 64 * 1024;

    private final File folder;
    private final Consumer<String> log;
    private final Set<String> loggedTooLarge = new HashSet<>();

    /** `log` takes what went wrong, a line at a time (the activity sends it to the system log). */
    DeviceRecords(File folder, Consumer<String> log) {
        this.folder = folder;
        this.log = log;
    }

    /** The game's rule for names: 1 to 32 of a-z, 0-9, '-' and '_', so a name is a plain file name. */
    static boolean isKey(String key) {
        if (key == null || key.isEmpty() || key.length() > 32) return false;
        for (int i = 0; i < key.length(); i++) {
            char c = key.charAt(i);
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
        }
        return true;
    }

    /** The record's bytes, or null when there is none or it cannot be read. */
    public byte[] read(String key) {
        if (!isKey(key)) return null;
        File file = new File(folder, key);
        if (!file.isFile()) return null;
        long length = file.length();
        if (length > MAX_RECORD_BYTES) {
            synchronized (loggedTooLarge) {
                if (loggedTooLarge.add(key)) log.accept("record " + key + " is " + length + " bytes: not read");
            }
            return null;
        }
        try (FileInputStream in = new FileInputStream(file)) {
            byte[] bytes = new byte[(int) length];
            int read = 0;
            while (read < bytes.length) {
                int n = in.read(bytes, read, bytes.length - read);
                if (n < 0) return null;  // shortened while being read
                read += n;
            }
            return bytes;
        } catch (IOException e) {
            log.accept("cannot read record " + key + ": " + e);
            return null;
        }
    }

    /** Replaces the record whole; false (and the old record kept) when the storage refuses. */
    public boolean write(String key, byte[] bytes) {
        if (!isKey(key) || bytes == null || bytes.length > MAX_RECORD_BYTES) return false;
        if (!folder.isDirectory() && !folder.mkdirs()) {
            log.accept("cannot make the records folder " + folder);
            return false;
        }
        // Names never hold a dot, so the new file cannot be another record.
        File fresh = new File(folder, key + ".new");
        try (FileOutputStream out = new FileOutputStream(fresh)) {
            out.write(bytes);
            out.getFD().sync();
        } catch (IOException e) {
            log.accept("cannot write record " + key + ": " + e);
            fresh.delete();
            return false;
        }
        if (!fresh.renameTo(new File(folder, key))) {
            log.accept("cannot replace record " + key);
            fresh.delete();
            return false;
        }
        return true;
    }

    /** True when the record is gone, or never was. */
    public boolean remove(String key) {
        if (!isKey(key)) return true;
        File file = new File(folder, key);
        return file.delete() || !file.exists();
    }
}
