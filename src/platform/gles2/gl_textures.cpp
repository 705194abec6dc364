#include "platform/gles2/gl_textures.h"

#include <algorithm>

#include "engine/image.h"
#include "engine/log.h"

namespace kel::gles2 {

// Lives in an engine image's texture slot.
struct ImageTexture {
    GLuint name = 0;
    bool failed = false;            // the image cannot be a texture here: say so once, then skip it
    std::weak_ptr<int> context;     // expired once its context is lost or its renderer gone
    ~ImageTexture() {
        if (name && !context.expired()) glDeleteTextures(1, &name);
    }
};

namespace {
// Image slots are untyped (any backend may fill them); this deleter marks the
// ones we made, so we never read another renderer's slot as ours.
struct ImageTextureDeleter {
    void operator()(ImageTexture* t) const { delete t; }
};

ImageTexture* ours(const Image& image) {
    if (!image.texture || !std::get_deleter<ImageTextureDeleter>(image.texture)) return nullptr;
    return static_cast<ImageTexture*>(image.texture.get());
}

void setSampling(GLint filter) {
    // ES 2 samples non-power-of-two textures only when clamped and without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

ImageTextures::ImageTextures() : context_(std::make_shared<int>(0)) {}

ImageTextures::~ImageTextures() {
    // The images outlive us in the engine's cache: take our textures back
    // while the context that owns them is still current.
    for (auto& weak : made_)
        if (auto t = weak.lock(); t && t->name && t->context.lock() == context_) {
            glDeleteTextures(1, &t->name);
            t->name = 0;
        }
    if (white_) glDeleteTextures(1, &white_);
}

void ImageTextures::contextLost() {
    // A new token: every texture holding the old one is now stale, and it
    // expires, so none of them deletes a name in the next context.
    context_ = std::make_shared<int>(0);
    made_.clear();
    white_ = 0;
    maxSize_ = 0;
}

int ImageTextures::live() const {
    int n = 0;
    for (auto& weak : made_)
        if (auto t = weak.lock(); t && t->name && t->context.lock() == context_) ++n;
    return n;
}

GLuint ImageTextures::white() {
    if (white_) return white_;
    const unsigned char pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    setSampling(GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return white_;
}

GLuint ImageTextures::textureFor(const Image& image) {
    if (ImageTexture* t = ours(image); t && t->context.lock() == context_) return t->failed ? 0 : t->name;
    auto made = std::shared_ptr<ImageTexture>(new ImageTexture, ImageTextureDeleter{});
    made->context = context_;
    made->name = upload(image);
    made->failed = made->name == 0;
    // Images come and go with scenes; forget the textures that went with them.
    if (made_.size() >= pruneAt_) {
        std::erase_if(made_, [](const std::weak_ptr<ImageTexture>& w) { return w.expired(); });
        pruneAt_ = std::max<size_t>(64, made_.size() * 2);
    }
    made_.push_back(made);
    image.texture = made;  // drops a stale or foreign slot (a stale one deletes nothing)
    return made->name;
}

GLuint ImageTextures::upload(const Image& image) {
    const size_t pixels = static_cast<size_t>(std::max(image.width, 0)) * static_cast<size_t>(std::max(image.height, 0));
    if (pixels == 0 || image.rgba.size() < pixels * 4) return 0;
    if (maxSize_ == 0) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize_);
    if (image.width > maxSize_ || image.height > maxSize_) {
        kel::log("renderer: \"%s\" is %d x %d, larger than this GPU's textures (%d)", image.name.c_str(), image.width,
                 image.height, maxSize_);
        return 0;
    }
    // Start from a clean error flag (bounded: a lost WebGL context reports forever).
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    setSampling(GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Premultiplied, so that filtering between a solid texel and a clear one
    // does not bleed the clear texel's (meaningless) colour into the edge. A
    // band of rows at a time: the buffer stays small whatever the image's
    // size, where a whole copy of a screen-sized picture would be kept as
    // long as the renderer lives.
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    const int bandRows = static_cast<int>(std::max<size_t>(1, kUploadBandBytes / rowBytes));
    premultiplied_.resize(std::min(pixels * 4, static_cast<size_t>(bandRows) * rowBytes));
    const bool whole = bandRows >= image.height;
    if (!whole)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    for (int top = 0; top < image.height; top += bandRows) {
        const int rows = std::min(bandRows, image.height - top);
        const unsigned char* in = image.rgba.data() + static_cast<size_t>(top) * rowBytes;
        unsigned char* out = premultiplied_.data();
        for (size_t i = 0; i < static_cast<size_t>(rows) * rowBytes; i += 4) {
            unsigned a = in[i + 3];
            out[i] = static_cast<unsigned char>((in[i] * a + 127) / 255);
            out[i + 1] = static_cast<unsigned char>((in[i + 1] * a + 127) / 255);
            out[i + 2] = static_cast<unsigned char>((in[i + 2] * a + 127) / 255);
            out[i + 3] = static_cast<unsigned char>(a);
        }
        if (whole)
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, out);
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, image.width, rows, GL_RGBA, GL_UNSIGNED_BYTE, out);
    }
    if (glGetError() != GL_NO_ERROR) {
        kel::log("renderer: cannot make a texture for \"%s\"", image.name.c_str());
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

}  // namespace kel::gles2
