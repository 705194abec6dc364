#pragma once
// The child's sticker book: one sticker for each patient helped in each
// surgery, kept on the device (platform/device_store.h, record "stickers")
// and nowhere else. No identifier of the child or the device is in it.
//
// The record is a few lines of text, so a grown-up can read it:
//
//     kelmora sticker book 1
//     eye 0
//     face 2
//
// the first line names the format and its version; each further line is one
// sticker, a surgery's name (1 to 16 of a-z) and a patient's number (0 to
// 63), in the order they were earned. A book that is anything else (cut
// short, from another program, too large, a newer version) is broken: it is
// logged once and read as an empty book, and the next sticker writes a good
// one over it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmora {

struct Sticker {
    std::string surgery;
    int patient = 0;
    bool operator==(const Sticker&) const = default;
};

class StickerBook {
public:
    static constexpr std::string_view kFirstLine = "kelmora sticker book 1";
    static constexpr size_t kMaxStickers = 256;
    static constexpr int kMaxPatient = 63;

    // The book in `bytes`, or nullopt when they are not a good book; `why`
    // then says what is wrong in a few words.
    static std::optional<StickerBook> parse(std::string_view bytes, std::string* why = nullptr);
    std::string serialize() const;

    // True for a sticker the book can hold (a good surgery name and patient).
    static bool valid(std::string_view surgery, int patient);

    bool has(std::string_view surgery, int patient) const;
    // Adds a sticker; false when it was there already or cannot be held.
    bool add(std::string_view surgery, int patient);
    const std::vector<Sticker>& stickers() const { return stickers_; }
    bool empty() const { return stickers_.empty(); }
    void clear() { stickers_.clear(); }

private:
    std::vector<Sticker> stickers_;  // in the order earned
};

// The book as the game keeps it: read from the device store when first
// asked, written whole after every change. Storage that refuses a write
// (private browsing, a read-only folder, a full disk) leaves the book
// changed for the launch, and the game plays on.
class KeptStickerBook {
public:
    static constexpr std::string_view kRecord = "stickers";

    const StickerBook& book();
    // True when the sticker is new; it is then kept (or held in memory when
    // the store refuses: see saved()).
    bool earn(std::string_view surgery, int patient);
    // Empties the book (a parent's choice, behind the parental gate).
    void empty();
    // False after a write the store refused.
    bool saved() const { return saved_; }
    // The sticker earned last in this launch, if any (the book shows it shining).
    const std::optional<Sticker>& newest() const { return newest_; }

private:
    void load();
    void save();

    bool loaded_ = false;
    bool saved_ = true;
    StickerBook book_;
    std::optional<Sticker> newest_;
};

}  // namespace kelmora
