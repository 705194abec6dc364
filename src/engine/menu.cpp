/*
 * Turns touches into button presses. A menu registers one touch listener when it is added to a
 * parent; a touch that begins on a usable button stores it in pressed_, moves only change its
 * look, and the end fires its callback if the finger is still over it. Hit tests go through
 * buttonAt, so hiding or disabling a button mid-touch also stops it from firing.
 */
#include "engine/menu.h"

#include "engine/events.h"

namespace kel {

std::unique_ptr<ImageButton> ImageButton::create(const std::string& normal, const std::string& pressed, Callback cb) {
    auto b = std::make_unique<ImageButton>();
    b->callback_ = std::move(cb);
    b->normal_ = b->addChild(Sprite::create(normal));
    b->normal_->setAnchorPoint({0, 0});
    b->selectedSprite_ = b->addChild(Sprite::create(pressed));
    b->selectedSprite_->setAnchorPoint({0, 0});
    b->selectedSprite_->setVisible(false);
    // The touch area follows the normal image; the pressed image's size plays no part.
    b->setContentSize(b->normal_->contentSize());
    return b;
}

void ImageButton::setNormalImage(const std::string& fileName) {
    normal_->setSpriteFrame(fileName);
    setContentSize(normal_->contentSize());
}

void ImageButton::setSelectedImage(const std::string& fileName) { selectedSprite_->setSpriteFrame(fileName); }

void ImageButton::setSelected(bool s) {
    selected_ = s;
    normal_->setVisible(!s);
    selectedSprite_->setVisible(s);
}

void ImageButton::activate() {
    if (enabled_ && callback_) callback_(this);
}

const std::string* ImageButton::imageName() const {
    return selected_ ? selectedSprite_->imageName() : normal_->imageName();
}

std::unique_ptr<Menu> Menu::createWith(std::unique_ptr<ImageButton> button) {
    auto m = std::make_unique<Menu>();
    // A menu's buttons are placed relative to the menu's own position.
    m->addChild(std::move(button));
    return m;
}

void Menu::onAdded() {
    if (listening_) return;
    listening_ = true;
    markHasListeners();
    TouchListener l;
    l.swallow = true;
    l.began = [this](const Touch& t) { return onTouchBegan(t.location()); };
    l.moved = [this](const Touch& t) { onTouchMoved(t.location()); };
    l.ended = [this](const Touch& t) { onTouchEnded(t.location()); };
    l.cancelled = [this](const Touch&) {
        // A cancelled touch restores the normal look without firing the callback.
        if (pressed_) pressed_->setSelected(false);
        pressed_ = nullptr;
    };
    EventDispatcher::instance().addTouchListener(this, std::move(l));
}

void Menu::onChildRemoved(Node* child) {
    // Removal only marks the child at this point, and it is destroyed later; forgetting it now
    // keeps later touch events from using a dead pointer.
    if (child == pressed_) pressed_ = nullptr;
}

ImageButton* Menu::buttonAt(Vec2 worldPoint) const {
    // Bounding boxes are in the parent's space, so the point is brought into the menu's space, not
    // each button's.
    Vec2 p = convertToNodeSpace(worldPoint);
    auto kids = sortedChildren();
    // Walks the sorted order backwards, so of two overlapping buttons the one with the higher z
    // wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* b = dynamic_cast<ImageButton*>(*it);
        if (b && b->isVisible() && b->isEnabled() && b->boundingBox().containsPoint(p)) return b;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Vec2 p) {
    if (!enabled_ || !isVisibleInTree()) return false;
    pressed_ = buttonAt(p);
    if (!pressed_) return false;
    pressed_->setSelected(true);
    return true;
}

void Menu::onTouchMoved(Vec2 p) {
    // The pressed look follows the finger on and off the button it pressed.
    if (pressed_) pressed_->setSelected(buttonAt(p) == pressed_);
}

void Menu::onTouchEnded(Vec2 p) {
    ImageButton* b = pressed_;
    // Cleared before the callback runs, so the press is already over whatever the callback does to
    // the menu.
    pressed_ = nullptr;
    if (!b) return;
    b->setSelected(false);
    if (buttonAt(p) == b) b->activate();
}

}  // namespace kel
