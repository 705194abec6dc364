/*
 * Turns a sticker book into text and back, and keeps the launch's copy in step with the device
 * store. Reading is all or nothing: the first bad line rejects the whole text. Parsing and adding
 * apply the same rules to names, numbers, duplicates and count. The kept book loads on first use,
 * and every change after that rewrites or removes the whole record.
 */
#include "game/core/sticker_book.h"

#include <algorithm>

#include "engine/log.h"
#include "platform/device_store.h"

namespace kelmora {
namespace {

// Letters alone, because a space or newline inside a name would split its line when the record is
// read back.
bool surgeryName(std::string_view s) {
    return !s.empty() && s.size() <= 16 && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A patient's number: decimal digits only, no sign, no leading zero.
std::optional<int> patientNumber(std::string_view s) {
    // Two digits at most, so the sum below cannot overflow; "07" is refused, "0" passes, and 64 to
    // 99 are left for valid() to turn down.
    if (s.empty() || s.size() > 2 || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    if (!std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

std::optional<StickerBook> fail(std::string* why, const char* what) {
    if (why) *why = what;
    return std::nullopt;
}

}  // namespace

bool StickerBook::valid(std::string_view surgery, int patient) {
    return surgeryName(surgery) && patient >= 0 && patient <= kMaxPatient;
}

std::optional<StickerBook> StickerBook::parse(std::string_view bytes, std::string* why) {
    if (bytes.size() > kel::DeviceStore::kMaxRecordBytes) return fail(why, "too large");
    StickerBook book;
    size_t at = 0;
    bool first = true;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        // A last line without its newline is refused even if it reads well: "eye 1" may be what is
        // left of "eye 12".
        if (end == std::string_view::npos) return fail(why, "cut short (no end of line)");
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        if (first) {
            if (line != kFirstLine) return fail(why, "not a sticker book of this version");
            first = false;
            continue;
        }
        size_t space = line.find(' ');
        if (space == std::string_view::npos) return fail(why, "a line without a patient");
        // All that follows the first space must be the number, so a second space or a carriage
        // return fails too.
        std::optional<int> patient = patientNumber(line.substr(space + 1));
        std::string_view surgery = line.substr(0, space);
        if (!patient || !valid(surgery, *patient)) return fail(why, "a line that is not a sticker");
        if (book.has(surgery, *patient)) return fail(why, "a sticker twice");
        if (book.stickers_.size() == kMaxStickers) return fail(why, "too many stickers");
        book.stickers_.push_back({std::string(surgery), *patient});
    }
    // Still true only when there were no bytes at all.
    if (first) return fail(why, "empty");
    return book;
}

std::string StickerBook::serialize() const {
    std::string out(kFirstLine);
    out += '\n';
    for (const Sticker& s : stickers_) out += s.surgery + ' ' + std::to_string(s.patient) + '\n';
    return out;
}

bool StickerBook::has(std::string_view surgery, int patient) const {
    return std::any_of(stickers_.begin(), stickers_.end(),
                       [&](const Sticker& s) { return s.surgery == surgery && s.patient == patient; });
}

bool StickerBook::add(std::string_view surgery, int patient) {
    if (!valid(surgery, patient) || has(surgery, patient) || stickers_.size() == kMaxStickers) return false;
    stickers_.push_back({std::string(surgery), patient});
    return true;
}

const StickerBook& KeptStickerBook::book() {
    load();
    return book_;
}

void KeptStickerBook::load() {
    if (loaded_) return;
    // Set before the read, so a missing or broken record is not read again and cannot replace
    // stickers earned since.
    loaded_ = true;
    std::optional<std::string> bytes = kel::deviceStore().read(kRecord);
    if (!bytes) return;  // none yet (or unreadable: the store said why)
    std::string why;
    if (std::optional<StickerBook> book = StickerBook::parse(*bytes, &why)) {
        book_ = std::move(*book);
    } else {
        kel::log("sticker book: the kept book is broken (%s): starting an empty one", why.c_str());
    }
}

bool KeptStickerBook::earn(std::string_view surgery, int patient) {
    // The save below writes the whole book, so the stickers already on the device must be in
    // memory first.
    load();
    if (!book_.add(surgery, patient)) return false;
    newest_ = Sticker{std::string(surgery), patient};
    save();
    return true;
}

void KeptStickerBook::empty() {
    // Marks the book as loaded; otherwise, after a refused removal, a first book() would bring the
    // old stickers back.
    load();
    book_.clear();
    newest_.reset();
    saved_ = kel::deviceStore().remove(kRecord);
}

void KeptStickerBook::save() {
    const bool wasSaved = saved_;
    saved_ = kel::deviceStore().write(kRecord, book_.serialize());
    // Logs only on the change from saved to refused, not at every further sticker.
    if (wasSaved && !saved_) kel::log("sticker book: the device would not keep the book: it is kept until the game ends");
}

}  // namespace kelmora
