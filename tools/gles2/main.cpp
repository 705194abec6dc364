// kelmora-sim-gles2: kelmora-sim whose `shot` pictures come from the OpenGL
// ES 2 renderer (off-screen EGL, no display) instead of the software one.
#include "gles2/gles2_shot.h"
#include "sim/command_line.h"

int main(int argc, char** argv) {
    kel::gles2::installGles2Shot();
    return kelmora::sim::runCommandLine("kelmora-sim-gles2", argc, argv);
}
