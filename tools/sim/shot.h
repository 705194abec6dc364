#pragma once

namespace kelmora::sim {

// Makes the runner's `shot FILE` draw the current frame, as the window
// would show it, through SDL's software renderer (no display needed).
void installSoftwareShot();

}  // namespace kelmora::sim
