#include "platform/gles2/gl_program.h"

#include <string>

#include "engine/log.h"

namespace kel::gles2 {
namespace {
// Colours come straight from the draw list; textures are premultiplied, so
// the vertex colour is premultiplied here to match.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    v_texCoord = a_texCoord;
    v_color = vec4(a_color.rgb * a_color.a, a_color.a);
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
}
)";

// Texture coordinates over a 1024-pixel image need more than mediump's
// eleven bits where the hardware has them.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char message[512] = {};
    glGetShaderInfoLog(shader, sizeof message, nullptr, message);
    kel::log("renderer: the %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
             message);
    glDeleteShader(shader);
    return 0;
}
}  // namespace

bool GlProgram::create() {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, kPosition, "a_position");
    glBindAttribLocation(p, kTexCoord, "a_texCoord");
    glBindAttribLocation(p, kColor, "a_color");
    glLinkProgram(p);
    // The program keeps what it needs; the shaders go once it is linked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char message[512] = {};
        glGetProgramInfoLog(p, sizeof message, nullptr, message);
        kel::log("renderer: the shader program does not link: %s", message);
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    projection_ = glGetUniformLocation(p, "u_projection");
    sampler_ = glGetUniformLocation(p, "u_texture");
    return true;
}

void GlProgram::destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

void GlProgram::use(int w, int h) const {
    glUseProgram(program_);
    // x: 0..w to -1..1; y: 0..h (down) to 1..-1, so the top row of the
    // target is the top of the picture, off-screen targets included.
    glUniform4f(projection_, 2.0f / static_cast<float>(w), -2.0f / static_cast<float>(h), -1.0f, 1.0f);
    glUniform1i(sampler_, 0);
}

}  // namespace kel::gles2
