#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/layer.h"
#include "engine/sprite.h"

namespace kel {

// A button drawn with a normal and a pressed image. It fires its callback
// when the touch that pressed it ends over it.
class ImageButton : public Node {
public:
    using Callback = std::function<void(ImageButton* sender)>;
    static std::unique_ptr<ImageButton> create(const std::string& normal, const std::string& pressed, Callback cb);

    void setNormalImage(const std::string& fileName);
    void setSelectedImage(const std::string& fileName);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // Pressed look while a touch holds it.
    void setSelected(bool s);
    bool isSelected() const { return selected_; }
    void activate();

    Sprite* normalSprite() const { return normal_; }
    Sprite* selectedSprite() const { return selectedSprite_; }
    const std::string* imageName() const override;

private:
    Sprite* normal_ = nullptr;
    Sprite* selectedSprite_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// The touch container for buttons. It claims a touch only when it is
// enabled and an enabled, visible button is under the finger, and then
// swallows it; a disabled menu lets touches through to what lies below.
class Menu : public Layer {
public:
    static std::unique_ptr<Menu> createWith(std::unique_ptr<ImageButton> button);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

protected:
    void onAdded() override;
    // A pressed button that goes ends its touch here.
    void onChildRemoved(Node* child) override;

private:
    ImageButton* buttonAt(Vec2 worldPoint) const;
    bool onTouchBegan(Vec2 p);
    void onTouchMoved(Vec2 p);
    void onTouchEnded(Vec2 p);

    bool enabled_ = true;
    bool listening_ = false;
    ImageButton* pressed_ = nullptr;
};

}  // namespace kel
