#pragma once
// GL textures for engine images: made on first draw, kept in the image's
// texture slot and reused, deleted when the image goes. A lost context makes
// every texture of the old one a stale name that must neither be used nor
// deleted (in a new context the same name may be someone else's texture).
#include <GLES2/gl2.h>

#include <memory>
#include <vector>

namespace kel {
struct Image;
}

namespace kel::gles2 {

struct ImageTexture;

class ImageTextures {
public:
    ImageTextures();
    ~ImageTextures();  // deletes the textures still alive (context current)
    ImageTextures(const ImageTextures&) = delete;
    ImageTextures& operator=(const ImageTextures&) = delete;

    // The image's texture in the current context, made on first use; 0 if
    // the image cannot become one (logged once per image).
    GLuint textureFor(const Image& image);
    // A 1 x 1 white texture for solid quads.
    GLuint white();
    // Every texture made so far belongs to a context that is gone.
    void contextLost();
    int live() const;

private:
    GLuint upload(const Image& image);

    // Shared with the textures it made: while a texture's context is this
    // one, the texture deletes its name when its image goes.
    std::shared_ptr<int> context_;
    std::vector<std::weak_ptr<ImageTexture>> made_;
    size_t pruneAt_ = 64;
    GLuint white_ = 0;
    GLint maxSize_ = 0;
    // Reused upload buffer: one band of rows, premultiplied.
    static constexpr size_t kUploadBandBytes = 1u << 20;
    std::vector<unsigned char> premultiplied_;
};

}  // namespace kel::gles2
