#include "game/core/visits.h"

namespace kelmora {

const std::vector<StickerPage>& stickerPages() {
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

int PatientVisits::arrive(std::string_view surgery) {
    auto it = visits_.find(surgery);
    if (it == visits_.end()) it = visits_.emplace(std::string(surgery), 0).first;
    return (it->second++) % kPatientsPerSurgery;
}

int PatientVisits::current(std::string_view surgery) const {
    auto it = visits_.find(surgery);
    if (it == visits_.end() || it->second == 0) return 0;
    return (it->second - 1) % kPatientsPerSurgery;
}

namespace {
struct Keepsakes {
    PatientVisits visits;
    KeptStickerBook book;
    Screen bookReturnsTo = Screen::Title;
    int bookOpensOn = 0;
};
Keepsakes& keepsakes() {
    static Keepsakes k;
    return k;
}
}  // namespace

PatientVisits& patientVisits() { return keepsakes().visits; }
KeptStickerBook& stickerBook() { return keepsakes().book; }
void forgetVisitsAndBook() { keepsakes() = Keepsakes{}; }

void openStickerBook(Screen from, std::string_view surgery) {
    Keepsakes& k = keepsakes();
    k.bookReturnsTo = from;
    k.bookOpensOn = 0;
    const auto& pages = stickerPages();
    for (size_t i = 0; i < pages.size(); ++i)
        if (surgery == pages[i].surgery) k.bookOpensOn = static_cast<int>(i);
    goTo(kStickerBookScreen, kel::Transition::Fade, 0.5f);
}

Screen stickerBookReturnsTo() { return keepsakes().bookReturnsTo; }
int stickerBookOpensOn() { return keepsakes().bookOpensOn; }

}  // namespace kelmora
