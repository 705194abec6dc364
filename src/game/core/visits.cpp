/*
 * Decides which patient each surgery's visit brings, names the artwork that goes with that
 * patient, and opens the sticker book. The visit counts, the kept book and the book's opening page
 * and return screen all sit in the launch's keepsakes. A visit begins with arrive, which moves the
 * count on; artwork asked for by surgery then follows that patient until the next arrival.
 */
#include "game/core/visits.h"

#include "game/core/game_launch.h"

#include <algorithm>
#include <iterator>

namespace kelmora {

const std::vector<StickerPage>& stickerPages() {
    // The order counts: openStickerBook hands on an index into this list.
    static const std::vector<StickerPage> pages = {
        {"eye", "Sticker_Eye_", "Level_Screen_Eye_surgery.png"},
        {"face", "Sticker_Face_", "Level_Screen_FaceSurgery.png"},
        {"lips", "Sticker_Lips_", "Level_Screen_Lips_Surgery.png"},
    };
    return pages;
}

std::string stickerArtwork(std::string_view surgery, int patient) {
    for (const StickerPage& p : stickerPages())
        if (surgery == p.surgery) return std::string(p.stickerArt) + std::to_string(patient) + ".png";
    return "";
}

namespace {
// The first patients' pictures that show their skin or hair: each later
// patient has a copy of each (tools/assets/patients.py writes the recipes).
constexpr std::string_view kVaryingArt[] = {
    "Eye_surgery_CHAR_Character.png", "Face_Patient_Character.png", "Lips_Patient_Character.png",
    "Eye_Patient_Eye-Close.png", "Eye_surgery_CHAR_Eye-Close.png",
    "Eye_surgery_Zoom_I-Pad-Size.png", "backdrop_eye_close_up.png", "Lips_ZoomView_Character.png",
    "Finale_Eye_Before.png", "Finale_Eye_After.png", "Finale_Face_Before.png", "Finale_Face_After.png",
    "Finale_Lips_Before.png", "Finale_Lips_After.png",
};
}  // namespace

std::string patientArt(std::string_view art, int patient) {
    const bool varies = std::find(std::begin(kVaryingArt), std::end(kVaryingArt), art) != std::end(kVaryingArt);
    // Art outside the list comes back unchanged, so callers may pass names that have no copies.
    if (patient <= 0 || !varies) return std::string(art);
    const size_t dot = art.rfind('.');
    // The number goes before the extension: patient 2 turns "Finale_Eye_Before.png" into
    // "Finale_Eye_Before_2.png". backdropBehind reads the same form, but with a single digit from
    // 1 to 9.
    return std::string(art.substr(0, dot)) + "_" + std::to_string(patient) + std::string(art.substr(dot));
}

std::string patientArt(std::string_view art, std::string_view surgery) {
    return patientArt(art, patientVisits().current(surgery));
}

int PatientVisits::arrive(std::string_view surgery) {
    auto it = visits_.find(surgery);
    if (it == visits_.end()) it = visits_.emplace(std::string(surgery), 0).first;
    // Returns the count from before this visit: the first arrival gives 0 and leaves 1, which
    // current() takes back to 0. Past the last patient the numbers start again at 0.
    return (it->second++) % kPatientsPerSurgery;
}

int PatientVisits::current(std::string_view surgery) const {
    auto it = visits_.find(surgery);
    if (it == visits_.end() || it->second == 0) return 0;
    return (it->second - 1) % kPatientsPerSurgery;
}

namespace {
Keepsakes& keepsakes() { return currentLaunch().keepsakes; }
}  // namespace

PatientVisits& patientVisits() { return keepsakes().visits; }
KeptStickerBook& stickerBook() { return keepsakes().book; }

void openStickerBook(Screen from, std::string_view surgery) {
    Keepsakes& k = keepsakes();
    k.bookReturnsTo = from;
    // Stays on the first page when no page matches the surgery.
    k.bookOpensOn = 0;
    const auto& pages = stickerPages();
    for (size_t i = 0; i < pages.size(); ++i)
        if (surgery == pages[i].surgery) k.bookOpensOn = static_cast<int>(i);
    // Comes last because goTo makes the book's scene at once, and the values above must be in
    // place by then.
    goTo(kStickerBookScreen, kel::Transition::Fade, 0.5f);
}

Screen stickerBookReturnsTo() { return keepsakes().bookReturnsTo; }
int stickerBookOpensOn() { return keepsakes().bookOpensOn; }

}  // namespace kelmora
