#pragma once
// Decoded images, shared through one cache keyed by file name.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kel {

// Pixels as the decoder hands them over: adopted, not copied, so decoding
// a large image never holds it twice.
class PixelBuffer {
public:
    PixelBuffer() = default;
    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t& operator[](size_t i) { return bytes_[i]; }
    const uint8_t& operator[](size_t i) const { return bytes_[i]; }
    // Takes a block from malloc (as stb_image returns it).
    void adopt(uint8_t* bytes, size_t size) { bytes_.reset(bytes), size_ = bytes ? size : 0; }
    void resize(size_t size);  // zero-filled
    void clear() { adopt(nullptr, 0); }

private:
    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], Free> bytes_;
    size_t size_ = 0;
};

// A number no other image of this run has: tells two images apart even when
// one is made where a dropped one lived.
uint64_t nextImageSerial();

struct Image {
    std::string name;
    uint64_t serial = nextImageSerial();
    int width = 0;
    int height = 0;
    // width * height * 4, rows top to bottom. Empty once a backend holds
    // its own copy of an image decoded from a file (`reloadable`); a backend
    // that needs them again asks ImageCache::reloadPixels.
    mutable PixelBuffer rgba;
    bool placeholder = false;
    bool reloadable = false;  // decoded from the asset file `name`
    // A backend's texture for this image, created on first draw.
    mutable std::shared_ptr<void> texture;
    // For a backend that has made its own copy: the pixels can go.
    void dropPixelsIfReloadable() const {
        if (reloadable) rgba.clear();
    }
};

// Holders (sprites, animations, particle effects) keep shared references;
// once a scene is released, images that nothing holds any more are dropped,
// so memory follows the running scene rather than everything ever shown.
// The most recently used of them are kept up to a small budget, so that
// going back and forth between two screens does not decode them again.
class ImageCache {
public:
    ImageCache();
    static ImageCache& instance();  // one for the process: see engine_context.h
    // Never null: a missing or undecodable file is logged once and answered
    // with a visible placeholder of kPlaceholderSize points square.
    std::shared_ptr<const Image> acquire(const std::string& fileName);
    // The same image without holding it: valid until releaseUnused().
    const Image* get(const std::string& fileName) { return acquire(fileName).get(); }
    // Decodes an image from memory (a particle description's embedded
    // texture) and caches it under `key`. Null if the bytes do not decode,
    // are larger than maxSide pixels a side, or are past the budget.
    const Image* addFromMemory(const std::string& key, const std::vector<unsigned char>& bytes,
                               int maxSide = kMaxImageSide);
    bool contains(const std::string& fileName) const { return images_.count(fileName) != 0; }
    // Decodes an image's pixels again after a backend let them go. False
    // (logged once) if its file no longer decodes to the same size.
    bool reloadPixels(const Image& image);
    void clear() { images_.clear(); }
    // Drops the images that only the cache holds, keeping the most recently
    // used ones up to idleBudget bytes.
    void releaseUnused();
    void setIdleBudget(size_t bytes) { idleBudget_ = bytes; }
    size_t decodedBytes() const;
    size_t size() const { return images_.size(); }
    std::vector<std::string> names() const;

    static constexpr int kPlaceholderSize = 64;
    static constexpr int kMaxImageSide = 2048;
    // Decoded images held at once (width x height x 4 of every cached
    // image). A new image that would go past it is refused with one log
    // line and drawn as the placeholder, which is not kept: asked again
    // once the budget has room (another screen), the file is decoded. The
    // game holds at most about 28 MiB at once (every screen, idle images
    // kept included); a pack of images each at the size cap costs no more
    // than this.
    static constexpr size_t kDecodedBudget = 48u << 20;
    void setDecodedBudget(size_t bytes) { decodedBudget_ = bytes; }

private:
    struct Entry {
        std::shared_ptr<Image> image;
        uint64_t lastUsed = 0;
        // A placeholder for a file that was not refused for what it is
        // (past the budget, or still on its way): dropped as soon as
        // nothing holds it.
        bool retry = false;
    };
    bool fitsBudget(int width, int height) const;
    std::map<std::string, Entry> images_;
    uint64_t useCounter_ = 0;
    size_t idleBudget_ = 8u << 20;
    size_t decodedBudget_ = kDecodedBudget;
};

// Hands the heap's free pages back to the system: called once a screen's
// images are released, and by a renderer after it let decoded pixels go.
void returnFreeMemory();

// Decodes PNG (or any format stb_image reads) into RGBA; false if it fails
// or the image is larger than maxSide a side. `fits`, when given, is asked
// with the size before any pixel is allocated; false refuses it.
bool decodeImage(const unsigned char* data, size_t size, Image& out, int maxSide = ImageCache::kMaxImageSide,
                 const std::function<bool(int width, int height)>& fits = {});
std::unique_ptr<Image> makePlaceholderImage(const std::string& name);

}  // namespace kel
