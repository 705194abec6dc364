#include "sim/face_steps.h"

namespace facetest {
namespace {
constexpr double kSqueeze = 0.8;  // the surgery layer's vertical scale
}

Point iconTap(const Json& icon) {
    Point c = simtest::worldCentre(icon);
    return {c.x, 512 + (c.y - 44 - 512) * kSqueeze};
}

Point probeOn(const Json& target, Point probeOffset) {
    Point c = simtest::boxCentre(target);
    return {c.x - probeOffset.x, c.y - probeOffset.y};
}

void treatAll(Session& s, const char* icon, const char* targets, Point probe) {
    s.down(iconTap(s.node(icon)));
    for (int i = 1; i <= 3; ++i) s.move(probeOn(s.node(std::string(targets) + "[" + std::to_string(i) + "]"), probe));
    s.wait(1.3);
}

static void injectSyringe(Session& s) {
    s.down(iconTap(s.node("syringeIcon"))).move(probeOn(s.node("targetMarker"), kSyringeProbe));
    s.wait(1.3);
    s.tap(simtest::worldCentre(s.node("syringeInUse"))).wait(2.5);
}

Session afterSyringe(const std::string& assets) {
    simtest::RunOptions options("Face_SurgeryView");
    options.assets = assets;
    Session s(options);
    s.wait(2.2);
    injectSyringe(s);
    return s;
}

void playFace(Session& s) {
    injectSyringe(s);
    treatAll(s, "laserIcon", "laserSpots", kLaserProbe);
    treatAll(s, "creamIcon", "laserSpots", kCreamProbe);
    s.wait(1.0);  // the second page slides in
    treatAll(s, "pimpleRemoverIcon", "pimples", kRemoverProbe);
    treatAll(s, "budsIcon", "pimples", kBudsProbe);
    s.wait(1.5);
}

}  // namespace facetest
