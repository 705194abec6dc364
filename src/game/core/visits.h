#pragma once
// Who comes to each surgery, and the sticker book they leave a sticker in.
// The first visit to a surgery after a launch brings its first patient (the
// one the game has always had), each later visit the next one, round the
// surgery's patients. Visits are counted for the launch only; the sticker
// book is what the game keeps on the device (sticker_book.h).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/navigation.h"
#include "game/core/sticker_book.h"

namespace kelmora {

// A surgery as the sticker book knows it: its name in the book and the
// traces ("eye"), its stickers' art (Sticker_Eye_<patient>.png) and the
// picture its page is headed with (its selection card).
struct StickerPage {
    const char* surgery;
    const char* stickerArt;
    const char* heading;
};
// The book's pages, in the order the selection screen shows the surgeries.
const std::vector<StickerPage>& stickerPages();
// The art of one patient's sticker for a surgery ("" for a surgery the book lacks).
std::string stickerArtwork(std::string_view surgery, int patient);

// A picture of the patient for the one who came: the first patient's own
// art, or a later patient's copy of it (<art>_<n>.png, made from it by the
// asset build) where there is one.
std::string patientArt(std::string_view firstPatientsArt, int patient);
// The same for the patient of the visit under way to `surgery`.
std::string patientArt(std::string_view firstPatientsArt, std::string_view surgery);

class PatientVisits {
public:
    static constexpr int kPatientsPerSurgery = 4;

    // A visit to `surgery` begins (the child picked it): the patient who comes.
    int arrive(std::string_view surgery);
    // The patient of the visit under way (0 before any: a surgery opened
    // directly, as the runner's --scene does, brings the first patient).
    int current(std::string_view surgery) const;

private:
    std::map<std::string, int, std::less<>> visits_;
};

// What a launch knows of the visits and the book; it goes with the launch
// (game_launch.h), so the next launch counts visits afresh and reads the book
// from the device again.
struct Keepsakes {
    PatientVisits visits;
    KeptStickerBook book;
    Screen bookReturnsTo = Screen::Title;  // where the open sticker book leads back to
    int bookOpensOn = 0;                   // and the page it opens on
};

// The launch's visits and sticker book.
PatientVisits& patientVisits();
KeptStickerBook& stickerBook();

// The sticker book screen's registry entry.
inline constexpr Screen kStickerBookScreen{"Sticker_Book"};
// Opens the book from the screen `from` (which it returns to), on the page
// of `surgery` (the first page for none).
void openStickerBook(Screen from, std::string_view surgery = {});
// Where the book that is open returns to, and the page it opens on.
Screen stickerBookReturnsTo();
int stickerBookOpensOn();

}  // namespace kelmora
