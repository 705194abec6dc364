// kelmora-sim [--script FILE] [--trace FILE] [--seed N] [--assets DIR] [--scene NAME] [--surface W H] [--monkey N]
#include "sim/command_line.h"
#include "sim/shot.h"

int main(int argc, char** argv) {
    kelmora::sim::installSoftwareShot();
    return kelmora::sim::runCommandLine("kelmora-sim", argc, argv);
}
