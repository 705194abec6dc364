#pragma once
// The sticker book: a page for each surgery with a place for each of its
// patients' stickers; earned ones are stuck in, the rest are soft outlines
// of what can still be earned, and a sticker earned in this launch shines.
// Made for children who cannot read yet: there is no word on it. The arrows
// (or a swipe) turn the pages; home and the back key leave it, to the screen
// it was opened from. A small grown-ups' button empties the book, behind the
// parental gate.
#include <memory>
#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "game/core/navigation.h"

namespace kelmora {

class Sticker_Book : public kel::Layer {
public:
    static std::unique_ptr<kel::Scene> createScene();
    static std::unique_ptr<Sticker_Book> create();
    static std::vector<Screen> screensNamed();
    bool init() override;

    bool onTouchBegan(const kel::Touch& touch);
    void onTouchesEnded(const kel::Touch& touch);
    void onKeyReleased(int keyCode) override;
    void showPage(int page);
    void turnPage(int by);
    void leave();

    kel::Sprite* backgroundSprite = nullptr;
    kel::Sprite* bookSprite = nullptr;
    kel::Sprite* homeButton = nullptr;
    kel::Sprite* previousPageButton = nullptr;
    kel::Sprite* nextPageButton = nullptr;
    kel::Sprite* emptyBookButton = nullptr;
    kel::Sprite* pageHeading = nullptr;
    // One place and one sticker for each patient of the page's surgery.
    std::vector<kel::Sprite*> stickerPlaces;
    std::vector<kel::Sprite*> stickerSprites;
    int page = 0;

private:
    kel::Vec2 touchStart_;
};

}  // namespace kelmora
