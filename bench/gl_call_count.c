/* Preloaded into kelmora-sim-gles2 by the GL call count of scripts/bench.sh:
 * counts the OpenGL ES 2 calls the renderer makes and its draws, frame by
 * frame (a frame starts at the renderer's first call, the framebuffer query
 * of drawFrame), and prints the counts of the frame before each glReadPixels
 * (a `shot`). Any build of the runner is counted alike. */
#define _GNU_SOURCE
#include <GLES2/gl2.h>
#include <dlfcn.h>
#include <stdio.h>

/* Each function here carries the name and signature of a GL function, so the program's calls land
   in it first; it adds to the shared counters and passes its arguments on unchanged. The
   framebuffer binding query zeroes both counters and the pixel read prints them, so the figures
   cover what ran between the two. The counters are plain longs without a lock, which suits GL
   calls made from one thread. A GL function with no wrapper here goes straight to the library and
   is not counted. */
static long calls, draws;
/* Gives the enclosing function its own static pointer, typed from the GL header's declaration and
   looked up on the first call only. RTLD_NEXT starts the search after this library; a plain lookup
   by name could find the wrapper itself and recurse without end. It expands to two statements, so
   it cannot be the body of an if without braces. */
#define REAL(name) static __typeof__(&name) real; if (!real) real = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

GL_APICALL void GL_APIENTRY glActiveTexture(GLenum a0) {
    REAL(glActiveTexture);
    ++calls;
    real(a0);
}

GL_APICALL void GL_APIENTRY glBindBuffer(GLenum a0, GLuint a1) {
    REAL(glBindBuffer);
    ++calls;
    real(a0, a1);
}

GL_APICALL void GL_APIENTRY glBindFramebuffer(GLenum a0, GLuint a1) {
    REAL(glBindFramebuffer);
    ++calls;
    real(a0, a1);
}

GL_APICALL void GL_APIENTRY glBindTexture(GLenum a0, GLuint a1) {
    REAL(glBindTexture);
    ++calls;
    real(a0, a1);
}

GL_APICALL void GL_APIENTRY glBlendEquation(GLenum a0) {
    REAL(glBlendEquation);
    ++calls;
    real(a0);
}

GL_APICALL void GL_APIENTRY glBlendFuncSeparate(GLenum a0, GLenum a1, GLenum a2, GLenum a3) {
    REAL(glBlendFuncSeparate);
    ++calls;
    real(a0, a1, a2, a3);
}

GL_APICALL void GL_APIENTRY glBufferData(GLenum a0, GLsizeiptr a1, const void* a2, GLenum a3) {
    REAL(glBufferData);
    ++calls;
    real(a0, a1, a2, a3);
}

GL_APICALL void GL_APIENTRY glClear(GLbitfield a0) {
    REAL(glClear);
    ++calls;
    real(a0);
}

GL_APICALL void GL_APIENTRY glClearColor(GLfloat a0, GLfloat a1, GLfloat a2, GLfloat a3) {
    REAL(glClearColor);
    ++calls;
    real(a0, a1, a2, a3);
}

GL_APICALL void GL_APIENTRY glColorMask(GLboolean a0, GLboolean a1, GLboolean a2, GLboolean a3) {
    REAL(glColorMask);
    ++calls;
    real(a0, a1, a2, a3);
}

GL_APICALL void GL_APIENTRY glDisable(GLenum a0) {
    REAL(glDisable);
    ++calls;
    real(a0);
}

GL_APICALL void GL_APIENTRY glEnable(GLenum a0) {
    REAL(glEnable);
    ++calls;
    real(a0);
}

GL_APICALL void GL_APIENTRY glEnableVertexAttribArray(GLuint a0) {
    REAL(glEnableVertexAttribArray);
    ++calls;
    real(a0);
}

GL_APICALL void GL_APIENTRY glDrawElements(GLenum a0, GLsizei a1, GLenum a2, const void* a3) {
    REAL(glDrawElements);
    ++calls;
    /* A draw raises both counters, so the printed calls already include the draws. */
    ++draws;
    real(a0, a1, a2, a3);
}

GL_APICALL void GL_APIENTRY glVertexAttribPointer(GLuint a0, GLint a1, GLenum a2, GLboolean a3, GLsizei a4, const void* a5) {
    REAL(glVertexAttribPointer);
    ++calls;
    real(a0, a1, a2, a3, a4, a5);
}

GL_APICALL void GL_APIENTRY glViewport(GLint a0, GLint a1, GLsizei a2, GLsizei a3) {
    REAL(glViewport);
    ++calls;
    real(a0, a1, a2, a3);
}

GL_APICALL void GL_APIENTRY glUseProgram(GLuint a0) {
    REAL(glUseProgram);
    ++calls;
    real(a0);
}

GL_APICALL void GL_APIENTRY glUniform4f(GLint a0, GLfloat a1, GLfloat a2, GLfloat a3, GLfloat a4) {
    REAL(glUniform4f);
    ++calls;
    real(a0, a1, a2, a3, a4);
}

GL_APICALL void GL_APIENTRY glUniform1i(GLint a0, GLint a1) {
    REAL(glUniform1i);
    ++calls;
    real(a0, a1);
}

GL_APICALL void GL_APIENTRY glTexParameteri(GLenum a0, GLenum a1, GLint a2) {
    REAL(glTexParameteri);
    ++calls;
    real(a0, a1, a2);
}

GL_APICALL void GL_APIENTRY glTexImage2D(GLenum a0, GLint a1, GLint a2, GLsizei a3, GLsizei a4, GLint a5, GLenum a6, GLenum a7, const void* a8) {
    REAL(glTexImage2D);
    ++calls;
    real(a0, a1, a2, a3, a4, a5, a6, a7, a8);
}

GL_APICALL void GL_APIENTRY glPixelStorei(GLenum a0, GLint a1) {
    REAL(glPixelStorei);
    ++calls;
    real(a0, a1);
}

GL_APICALL void GL_APIENTRY glGetIntegerv(GLenum a0, GLint* a1) {
    REAL(glGetIntegerv);
    /* The reset comes before the increment, so the query counts as the first call of its own
       frame: the query, three binds and two draws give calls 6, draws 2. Queries of other values
       are only counted. */
    if (a0 == GL_FRAMEBUFFER_BINDING) calls = 0, draws = 0;
    ++calls;
    real(a0, a1);
}

GL_APICALL GLenum GL_APIENTRY glGetError(void) {
    REAL(glGetError);
    ++calls;
    return real();
}

GL_APICALL void GL_APIENTRY glGenTextures(GLsizei a0, GLuint* a1) {
    REAL(glGenTextures);
    ++calls;
    real(a0, a1);
}

GL_APICALL void GL_APIENTRY glDeleteTextures(GLsizei a0, const GLuint* a1) {
    REAL(glDeleteTextures);
    ++calls;
    real(a0, a1);
}

GL_APICALL void GL_APIENTRY glReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum f, GLenum t, void* p) {
    REAL(glReadPixels);
    /* The read itself is left out of the count, and nothing is reset here, so a second read with
       no GL call between prints the same figures again. */
    fprintf(stderr, "gl-frame-calls %ld draws %ld\n", calls, draws);
    real(x, y, w, h, f, t, p);
}
