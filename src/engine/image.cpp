#include "engine/image.h"

#include <cstring>

#include "engine/assets.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace kel {

ImageCache& ImageCache::instance() {
    static ImageCache cache;
    return cache;
}

bool decodeImage(const unsigned char* data, size_t size, Image& out) {
    if (!data || size == 0 || size > 0x7fffffff) return false;
    int w = 0, h = 0, comp = 0;
    // Refuse absurd dimensions before allocating for them.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &comp)) return false;
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &comp, 4);
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

std::unique_ptr<Image> makePlaceholderImage(const std::string& name) {
    // Magenta and white checks: impossible to mistake for real art.
    auto img = std::make_unique<Image>();
    img->name = name;
    img->placeholder = true;
    img->width = img->height = ImageCache::kPlaceholderSize;
    img->rgba.resize(static_cast<size_t>(img->width) * img->height * 4);
    for (int y = 0; y < img->height; ++y)
        for (int x = 0; x < img->width; ++x) {
            bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = &img->rgba[(static_cast<size_t>(y) * img->width + x) * 4];
            p[0] = 255; p[1] = dark ? 0 : 255; p[2] = 255; p[3] = 255;
        }
    return img;
}

const Image* ImageCache::get(const std::string& fileName) {
    auto it = images_.find(fileName);
    if (it != images_.end()) return it->second.get();
    auto img = std::make_unique<Image>();
    img->name = fileName;
    auto bytes = readAsset(fileName);
    if (!bytes) {
        reportAssetProblemOnce("image", fileName, "is missing; drawing a placeholder");
        img = makePlaceholderImage(fileName);
    } else if (!decodeImage(bytes->data(), bytes->size(), *img)) {
        reportAssetProblemOnce("image", fileName, "cannot be decoded; drawing a placeholder");
        img = makePlaceholderImage(fileName);
    }
    const Image* raw = img.get();
    images_[fileName] = std::move(img);
    return raw;
}

const Image* ImageCache::addFromMemory(const std::string& key, const std::vector<unsigned char>& bytes) {
    auto it = images_.find(key);
    if (it != images_.end()) return it->second.get();
    auto img = std::make_unique<Image>();
    img->name = key;
    if (!decodeImage(bytes.data(), bytes.size(), *img)) return nullptr;
    const Image* raw = img.get();
    images_[key] = std::move(img);
    return raw;
}

size_t ImageCache::decodedBytes() const {
    size_t n = 0;
    for (auto& [k, v] : images_) n += v->rgba.size();
    return n;
}

}  // namespace kel
