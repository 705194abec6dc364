/*
 * Shows the sticker book one page at a time, a page being one surgery with a place for each of its
 * patients. The sprites are made once in init; showPage then only changes their pictures, opacity
 * and animation to suit the page. The arrows and sideways swipes both go through turnPage, while
 * the home button and the back key go through leave. Whoever opens the book sets the page it
 * starts on and the screen it returns to beforehand, through openStickerBook.
 */
#include "game/screens/Sticker_Book.h"

#include <cmath>
#include <iterator>
#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/log.h"
#include "game/core/AdmobHelper.h"
#include "game/core/finger_reach.h"
#include "game/core/game_state.h"
#include "game/core/screen_edges.h"
#include "game/core/visits.h"

namespace kelmora {
namespace {

// Where things are, in design points of the 0.8-squeezed layer.
constexpr kel::Vec2 kBookAt{384, 480};
// The four places of a page: two on each side of the book.
constexpr kel::Vec2 kPlaceAt[PatientVisits::kPatientsPerSurgery] = {{222, 640}, {546, 640}, {222, 330}, {546, 330}};
// Stickers and their places are drawn larger in the book than the sticker
// that flies in: four fill a spread.
constexpr float kStickerScale = 1.35f;
constexpr kel::Vec2 kHeadingAt{384, 860};
constexpr float kHeadingScale = 0.42f;
constexpr float kArrowY = 75;
// A sideways swipe this long turns the page.
constexpr float kSwipe = 90;

// A sticker of this launch: it breathes.
kel::ActionPtr shine() {
    // The loop ends at the same scale that showPage sets, so the first breath starts without a
    // jump; the peak is a tenth larger.
    float sx = designScaleX() * kStickerScale, sy = designScaleY() * kStickerScale;
    return kel::repeatForever(kel::sequence(kel::scaleTo(0.5, sx * 1.1f, sy * 1.1f), kel::scaleTo(0.5, sx, sy)));
}

}  // namespace

std::unique_ptr<kel::Scene> Sticker_Book::createScene() { return kel::createSceneWith<Sticker_Book>(); }
std::unique_ptr<Sticker_Book> Sticker_Book::create() { return kel::createLayer<Sticker_Book>(); }

std::vector<Screen> Sticker_Book::screensNamed() { return {Screen::Title, Screen::SurgerySelection}; }

bool Sticker_Book::init() {
    if (!Layer::init()) return false;
    setName("Sticker_Book");

    backgroundSprite = addDesignSprite(this, "backgroundSprite", "Level_Screen_Background.png", {384, 512});
    setBackdrop(backdropBehind("Level_Screen_Background.png"));
    homeButton = addDesignSprite(this, "homeButton", "Setting_home.png", {75, 940.0f + static_cast<float>(gameState().i5_height)});
    homeButton->setPosition(homeButton->position().x, homeButton->position().y + topEdgeLift(kScreenSqueezeY));
    bookSprite = addDesignSprite(this, "bookSprite", "Sticker_Book_Pages.png", kBookAt);
    pageHeading = addDesignSprite(this, "pageHeading", stickerPages().front().heading, kHeadingAt, 2);
    pageHeading->setScale(kHeadingScale * designScaleX(), kHeadingScale * designScaleY());
    for (size_t i = 0; i < std::size(kPlaceAt); ++i) {
        const std::string n = "[" + std::to_string(i) + "]";
        stickerPlaces.push_back(addDesignSprite(this, "stickerPlaces" + n, "Sticker_Place.png", kPlaceAt[i], 1));
        stickerPlaces.back()->setScale(designScaleX() * kStickerScale, designScaleY() * kStickerScale);
        // The eye art only gives the sprite a picture to be created with; showPage puts in the
        // right one. Layer 2 keeps the sticker above its place, which is on layer 1.
        stickerSprites.push_back(addDesignSprite(this, "stickerSprites" + n, stickerArtwork("eye", 0), kPlaceAt[i], 2));
    }
    previousPageButton = addDesignSprite(this, "previousPageButton", "Sticker_Book_Next.png", {150, kArrowY}, 3);
    previousPageButton->setScaleX(-previousPageButton->scaleX());  // the same arrow, pointing back
    nextPageButton = addDesignSprite(this, "nextPageButton", "Sticker_Book_Next.png", {618, kArrowY}, 3);
    emptyBookButton = addDesignSprite(this, "emptyBookButton", "Sticker_Book_Empty.png", {384, kArrowY - 10}, 3);

    setScaleY(kScreenSqueezeY);
    backgroundSprite->setScaleY(designScaleY() * kBackgroundStretchY);

    // Has to come after the sprites are made, since it changes the heading and the stickers
    // through their pointers.
    showPage(stickerBookOpensOn());

    kel::TouchListener listener;
    listener.began = [this](const kel::Touch& t) { return onTouchBegan(t); };
    listener.ended = [this](const kel::Touch& t) { onTouchesEnded(t); };
    kel::EventDispatcher::instance().addTouchListener(this, std::move(listener));
    setKeyEventsEnabled(true);
    return true;
}

void Sticker_Book::showPage(int wanted) {
    const auto& pages = stickerPages();
    const int count = static_cast<int>(pages.size());
    // Wraps at both ends. C++ keeps the sign of a remainder, so count is added before the second
    // one: with three pages, -1 gives -1, then 2, the last page, and 3 gives 0, the first. The
    // list must not be empty, as count is the divisor.
    page = ((wanted % count) + count) % count;
    const StickerPage& p = pages[static_cast<size_t>(page)];
    pageHeading->setTexture(p.heading);
    KeptStickerBook& book = stickerBook();
    const auto& newest = book.newest();
    for (size_t i = 0; i < stickerSprites.size(); ++i) {
        kel::Sprite* sticker = stickerSprites[i];
        const int patient = static_cast<int>(i);
        // The same sprites serve every page, so a sticker that was breathing on the last page must
        // be stopped first and then set back to size; otherwise it would go on breathing, or stay
        // at whatever size it had reached.
        sticker->stopAllActions();
        sticker->setScale(designScaleX() * kStickerScale, designScaleY() * kStickerScale);
        sticker->setTexture(stickerArtwork(p.surgery, patient));
        if (book.book().has(p.surgery, patient)) {
            // Stuck in.
            sticker->setOpacity(255);
            // Both surgery and patient must match, so at most one sticker on a page breathes, and
            // none when there is no newest sticker.
            if (newest && newest->surgery == p.surgery && newest->patient == patient) sticker->runAction(shine());
        } else {
            // Still to earn: a faint picture of it in its place.
            sticker->setOpacity(60);
        }
    }
}

void Sticker_Book::turnPage(int by) {
    kel::Audio::instance().playEffect("Tap.mp3");
    showPage(page + by);
}

void Sticker_Book::leave() {
    kel::Audio::instance().playEffect("Tap.mp3");
    goTo(stickerBookReturnsTo(), kel::Transition::Fade, 0.5f);
}

bool Sticker_Book::onTouchBegan(const kel::Touch& touch) {
    const kel::Vec2 screen = kel::Director::instance().convertToGL(touch.locationInView());
    // The buttons are tested in screen coordinates, but the swipe is measured in the layer's own,
    // so its start is converted here and its end in onTouchesEnded.
    touchStart_ = convertToNodeSpace(screen);
    // Every button answers where it is drawn, and a finger's width round it;
    // between neighbours the nearer picture takes the touch.
    const int hit = nearestInReach({homeButton, previousPageButton, nextPageButton, emptyBookButton}, screen);
    if (hit == 0) {
        leave();
    } else if (hit == 1) {
        turnPage(-1);
    } else if (hit == 2) {
        turnPage(1);
    } else if (hit == 3) {
        kel::Audio::instance().playEffect("Tap.mp3");
        // The book is emptied only when AdmobHelper runs this callback. Showing the same page
        // again then turns its stickers faint.
        AdmobHelper::emptyStickerBook([this] {
            stickerBook().empty();
            showPage(page);
        });
    } else {
        return true;  // a swipe may start anywhere else
    }
    // A touch that a button has used gets a start far off the screen as a mark, so its release is
    // not read as a swipe. Without it, a finger sliding off an arrow could turn a second page.
    touchStart_ = {-1e6f, -1e6f};
    return true;
}

void Sticker_Book::onTouchesEnded(const kel::Touch& touch) {
    if (touchStart_.x < -1e5f) return;
    kel::Vec2 p = convertToNodeSpace(kel::Director::instance().convertToGL(touch.locationInView()));
    const float dx = p.x - touchStart_.x;
    // The move must be at least 90 long and more sideways than upright. From x 500 to 380 with 40
    // of height, dx is -120 and the next page comes; with 150 of height nothing happens. A swipe
    // to the right goes back a page.
    if (std::fabs(dx) >= kSwipe && std::fabs(dx) > std::fabs(p.y - touchStart_.y)) turnPage(dx < 0 ? 1 : -1);
}

void Sticker_Book::onKeyReleased(int keyCode) {
    if (keyCode != kel::kKeyBack) return;
    leave();
}

}  // namespace kelmora
