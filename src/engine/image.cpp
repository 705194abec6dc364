#include "engine/image.h"

#include <algorithm>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/assets.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace kel {

uint64_t nextImageSerial() {
    static uint64_t next = 1;
    return next++;
}

namespace {
// The largest artwork is a 768 x 1024 background; anything larger than
// 2048 a side (ImageCache::kMaxImageSide) is a broken or hostile file (a few
// KiB of PNG can declare 4096 x 4096, 64 MiB decoded), refused before its
// pixels are allocated.

uint32_t bigEndian32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The decoder trusts a PNG chunk's stated length and allocates for it before
// reading; a truncated or hostile file could make it ask for a gigabyte.
// Every chunk must fit in the bytes actually there.
bool pngChunksFit(const unsigned char* data, size_t size) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return false;
    size_t at = 8;
    while (at + 12 <= size) {
        uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) return false;
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return false;
}
}  // namespace

ImageCache::ImageCache() {
#if defined(__GLIBC__)
    // Decoded images are a few MiB each and come and go with every screen.
    // Served from fresh mappings, every new screen pays a page fault per 4 KiB
    // it decodes (the build of a screen took up to twice its decoding time);
    // kept in the heap, the memory of the last screen is reused.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

bool decodeImage(const unsigned char* data, size_t size, Image& out, int maxSide,
                 const std::function<bool(int, int)>& fits) {
    if (!data || size == 0 || size > 0x7fffffff || !pngChunksFit(data, size)) return false;
    int w = 0, h = 0, comp = 0;
    // Refuse absurd dimensions before allocating for them.
    if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &comp)) return false;
    if (w <= 0 || h <= 0 || w > std::min(maxSide, ImageCache::kMaxImageSide) ||
        h > std::min(maxSide, ImageCache::kMaxImageSide))
        return false;
    if (fits && !fits(w, h)) return false;
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &comp, 4);
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.rgba.adopt(pixels, static_cast<size_t>(w) * h * 4);
    return true;
}

void PixelBuffer::Free::operator()(uint8_t* p) const { stbi_image_free(p); }

void PixelBuffer::resize(size_t size) {
    auto* bytes = static_cast<uint8_t*>(STBI_MALLOC(size));
    if (bytes) std::memset(bytes, 0, size);
    adopt(bytes, size);
}

bool ImageCache::reloadPixels(const Image& image) {
    if (!image.rgba.empty()) return true;
    if (!image.reloadable) return false;
    Image fresh;
    auto bytes = readAsset(image.name);
    if (!bytes || !decodeImage(bytes->data(), bytes->size(), fresh) || fresh.width != image.width ||
        fresh.height != image.height) {
        reportAssetProblemOnce("image", image.name, "changed or went missing after it was first shown");
        return false;
    }
    image.rgba = std::move(fresh.rgba);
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

std::shared_ptr<const Image> ImageCache::acquire(const std::string& fileName) {
    auto it = images_.find(fileName);
    if (it != images_.end()) {
        it->second.lastUsed = ++useCounter_;
        return it->second.image;
    }
    auto img = std::make_unique<Image>();
    img->name = fileName;
    std::string why;
    bool overBudget = false;
    auto bytes = readAsset(fileName, &why);
    bool late = false;
    if (!bytes && assetArriving(fileName)) {
        // Only late, not missing: asked again once it is in, it is decoded.
        late = true;
        reportAssetProblemOnce("late image", fileName, "is still on its way; drawing a placeholder until it arrives");
        img = makePlaceholderImage(fileName);
    } else if (!bytes) {
        reportAssetProblemOnce("image", fileName, why + "; drawing a placeholder");
        img = makePlaceholderImage(fileName);
    } else if (!decodeImage(bytes->data(), bytes->size(), *img, kMaxImageSide, [&](int w, int h) {
                   return !(overBudget = !fitsBudget(w, h));
               })) {
        reportAssetProblemOnce("image", fileName,
                               overBudget ? "would take the decoded images past their budget of " +
                                                std::to_string(decodedBudget_ >> 20) + " MiB; drawing a placeholder"
                                          : "cannot be decoded; drawing a placeholder");
        img = makePlaceholderImage(fileName);
    } else {
        img->reloadable = true;
    }
    std::shared_ptr<Image> shared = std::move(img);
    images_[fileName] = {shared, ++useCounter_, overBudget || late};
    return shared;
}

bool ImageCache::fitsBudget(int width, int height) const {
    return decodedBytes() + static_cast<size_t>(width) * static_cast<size_t>(height) * 4 <= decodedBudget_;
}

void ImageCache::releaseUnused() {
    std::vector<std::map<std::string, Entry>::iterator> idle;
    for (auto it = images_.begin(); it != images_.end();) {
        if (it->second.image.use_count() != 1) {
            ++it;
        } else if (it->second.retry) {
            it = images_.erase(it);  // decoded for real next time, if the budget has room then
        } else {
            idle.push_back(it++);
        }
    }
    std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.lastUsed > b->second.lastUsed; });
    size_t kept = 0;
    for (auto it : idle) {
        const Image& image = *it->second.image;
        kept += static_cast<size_t>(image.width) * image.height * 4;
        if (kept > idleBudget_) {
            images_.erase(it);
        } else if (!image.rgba.empty()) {
            // An idle image keeps one copy of its pixels, its own or the
            // backend's: uploading again is cheap, decoding is not.
            image.texture.reset();
        }
    }
    returnFreeMemory();
}

void returnFreeMemory() {
#if defined(__GLIBC__)
    // Freed images lie in holes between blocks still held, and the heap
    // keeps their pages (see the constructor): without this, every hole a
    // screen leaves would add to the process for good. The next images
    // reuse the holes and pay a page fault per page they touch again.
    malloc_trim(0);
#endif
}

const Image* ImageCache::addFromMemory(const std::string& key, const std::vector<unsigned char>& bytes, int maxSide) {
    auto it = images_.find(key);
    if (it != images_.end()) return it->second.image.get();
    auto img = std::make_shared<Image>();
    img->name = key;
    if (!decodeImage(bytes.data(), bytes.size(), *img, maxSide, [this](int w, int h) { return fitsBudget(w, h); }))
        return nullptr;
    images_[key] = {img, ++useCounter_};
    return img.get();
}

std::vector<std::string> ImageCache::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : images_) out.push_back(k);
    return out;
}

size_t ImageCache::decodedBytes() const {
    size_t n = 0;
    for (auto& [k, v] : images_) n += static_cast<size_t>(v.image->width) * v.image->height * 4;
    return n;
}

}  // namespace kel
