#pragma once
// The steps of the face surgery as runner scripts, shared by the face tests
// and the bad-asset sweep. Every touch point comes from the dumps of the
// run so far, so the scripts hold for any artwork size.
#include <string>

#include "sim/sim_harness.h"

namespace facetest {

using simtest::Json;
using simtest::Point;
using simtest::Session;
using simtest::Trace;

// The touch that hits an icon on the tool panel: icons are tested with the
// layer point (the touch with the layer's 0.8 squeeze undone), raised by 44
// and then taken as a screen point into the tool panel.
Point iconTap(const Json& icon);
// The finger position that puts the held tool's probe on the target's centre
// (the probe's offset read from the game).
using simtest::fingerOnto;

// One tool over three targets, one movement each, then the completion's pause.
void treatAll(Session& s, const char* icon, const char* targets);
// From scene start to the laser being offered (the syringe step done), on
// the generated pack or another asset folder.
Session afterSyringe(const std::string& assets = {});
// The whole surgery from its panel at rest (or from scene start) to the open
// settings panel.
void playFace(Session& s);

}  // namespace facetest
