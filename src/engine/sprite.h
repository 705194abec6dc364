#pragma once
#include <memory>
#include <string>

#include "engine/image.h"
#include "engine/node.h"

namespace kel {

// A node that draws one image. Its content size is its image rectangle.
class Sprite : public Node {
public:
    static std::unique_ptr<Sprite> create(const std::string& fileName);

    // Swaps the image by file name through the shared cache. The sprite keeps
    // its rectangle (and so its size and hit box); the new image is mapped
    // onto it.
    void setTexture(const std::string& fileName);
    // Shows another whole image, taking its size (frame animations do this).
    void setSpriteFrame(const std::string& fileName);
    void setSpriteFrame(std::shared_ptr<const Image> image);

    const Image* image() const { return image_.get(); }
    const std::string* imageName() const override { return image_ ? &image_->name : nullptr; }
    // The part of the image drawn, in image pixels (origin top-left).
    const Rect& textureRect() const { return rect_; }
    bool isFlippedY() const { return flippedY_; }
    void setFlippedY(bool f) { flippedY_ = f; }

private:
    std::shared_ptr<const Image> image_;
    Rect rect_;
    bool flippedY_ = false;
};

}  // namespace kel
