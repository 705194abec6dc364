/*
 * Turns dumped positions of icons, targets and held tools into touches that play the face surgery.
 * The helpers append to the caller's Session, and playFace chains them in the order in which the
 * tools are offered.
 */
#include "sim/face_steps.h"

namespace facetest {
namespace {
constexpr double kSqueeze = 0.8;  // the surgery layer's vertical scale
}

Point iconTap(const Json& icon) {
    Point c = simtest::worldCentre(icon);
    // Lowers the point by 44, then squeezes it towards y 512: a centre at y 756 gives 512 + 200 *
    // 0.8 = 672.
    return {c.x, 512 + (c.y - 44 - 512) * kSqueeze};
}

void treatAll(Session& s, const char* icon, const char* targets) {
    s.down(iconTap(s.node(icon)));
    for (int i = 1; i <= 3; ++i) s.move(fingerOnto(s, std::string(targets) + "[" + std::to_string(i) + "]"));
    s.wait(1.3);
}

static void injectSyringe(Session& s) {
    s.down(iconTap(s.node("syringeIcon")));
    s.move(fingerOnto(s, "targetMarker"));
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
    treatAll(s, "laserIcon", "laserSpots");
    treatAll(s, "creamIcon", "laserSpots");
    s.wait(1.0);  // the second page slides in
    treatAll(s, "pimpleRemoverIcon", "pimples");
    treatAll(s, "budsIcon", "pimples");
    s.wait(1.5);
}

}  // namespace facetest
