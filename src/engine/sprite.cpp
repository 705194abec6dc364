/*
 * Builds a sprite from an image in the shared cache; both frame overloads end in the one that
 * resets rectangle and size.
 */
#include "engine/sprite.h"

namespace kel {

std::unique_ptr<Sprite> Sprite::create(const std::string& fileName) {
    auto s = std::make_unique<Sprite>();
    s->setSpriteFrame(fileName);
    return s;
}

void Sprite::setTexture(const std::string& fileName) { image_ = ImageCache::instance().acquire(fileName); }

void Sprite::setSpriteFrame(const std::string& fileName) { setSpriteFrame(ImageCache::instance().acquire(fileName)); }

// The image must not be null, because its width and height are read at once.
void Sprite::setSpriteFrame(std::shared_ptr<const Image> image) {
    image_ = std::move(image);
    rect_ = {{0, 0}, {static_cast<float>(image_->width), static_cast<float>(image_->height)}};
    setContentSize(rect_.size);
}

}  // namespace kel
