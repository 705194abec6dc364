#pragma once
// Decoded images, shared through one cache keyed by file name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kel {

struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, rows top to bottom
    bool placeholder = false;
    // A backend's texture for this image, created on first draw.
    mutable std::shared_ptr<void> texture;
};

// Holders (sprites, animations, particle effects) keep shared references;
// once a scene is released, images that nothing holds any more are dropped,
// so memory follows the running scene rather than everything ever shown.
class ImageCache {
public:
    static ImageCache& instance();
    // Never null: a missing or undecodable file is logged once and answered
    // with a visible placeholder of kPlaceholderSize points square.
    std::shared_ptr<const Image> acquire(const std::string& fileName);
    // The same image without holding it: valid until releaseUnused().
    const Image* get(const std::string& fileName) { return acquire(fileName).get(); }
    // Decodes an image from memory (a particle description's embedded
    // texture) and caches it under `key`. Null if the bytes do not decode.
    const Image* addFromMemory(const std::string& key, const std::vector<unsigned char>& bytes);
    bool contains(const std::string& fileName) const { return images_.count(fileName) != 0; }
    void clear() { images_.clear(); }
    // Drops every image that only the cache holds.
    void releaseUnused();
    size_t decodedBytes() const;
    size_t size() const { return images_.size(); }

    static constexpr int kPlaceholderSize = 64;

private:
    std::map<std::string, std::shared_ptr<Image>> images_;
};

// Decodes PNG (or any format stb_image reads) into RGBA; false if it fails.
bool decodeImage(const unsigned char* data, size_t size, Image& out);
std::unique_ptr<Image> makePlaceholderImage(const std::string& name);

}  // namespace kel
