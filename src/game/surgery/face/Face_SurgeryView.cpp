// Face surgery: what the scene puts on screen (the patient and the tools).
#include "game/surgery/face/Face_SurgeryView.h"

#include <string>

namespace kelmora {

// The order of the tools carries the state of the skin: the laser sets a spot to 1 before the
// cream sets it to 2, both counting in spotProgress, and the remover and the buds do the same to
// the pimples through pimpleProgress. All four share the one set of spotHints. Only the buds' step
// is followed by SurgeryOver, so a step added after it would also need that ending moved.
const SurgeryTable<Face_SurgeryView>& Face_SurgeryView::table() {
    using F = Face_SurgeryView;
    // Built on the first call and shared by every instance; it can be, because it holds pointers
    // to members and fixed values, not the state of one scene.
    static const SurgeryTable<F> t{
        .className = "Face_SurgeryView",
        .panelGlobal = &Setting_facesurgery,
        .backgroundArtwork = "Eye_surgery_BG_I-Pad-Size.png",
        .tools = {
            // The syringe rests on the cheek until the child presses it.
            {.icon = &F::syringeIcon,
             .held = &F::syringeInUse,
             .heldOffset = {120, -20},
             .probeOffset = {270, -50},
             .kind = StepKind::RestThenPress,
             .rest = {.placed = &F::syringePlaced,
                      .at = {342, 500},
                      .pointAt = Offset{213, 535},
                      .press = &F::pressParkedSyringe},
             .afterPickUp = &F::showHint,
             .end = {.offerWhenToolLeaves = true, .burst = burstAfter(1.2f)}},
            // The other four treat three spots or three pimples, one per
            // move: the laser and the cream the dark spots, the remover and
            // the buds the pimples. Each treats what the one before it left.
            {.icon = &F::laserIcon,
             .held = &F::laserInUse,
             .heldOffset = points(130, -270),
             .probeOffset = points(-130, 150),
             .kind = StepKind::Spots,
             .spots = {.spots = &F::laserSpots,
                       .pointers = &F::spotHints,
                       .progress = &F::spotProgress,
                       .becomes = 1,
                       .artwork = "Face_View_Tube_Spot-for-Remove.png",
                       .sound = "pimple_Touch.mp3"},
             .pickUpOffset = points(130, -270),
             .iconLeavesTray = true,
             .heldLoop = "laser gun.mp3",
             .treatAt = Offset{333, 753},  // the first spot
             .end = {.burst = burstAtOnce()}},
            {.icon = &F::creamIcon,
             .held = &F::creamInUse,
             .heldOffset = {20, 50},
             .probeOffset = {60, 130},
             .kind = StepKind::Spots,
             .spots = {.spots = &F::laserSpots,
                       .pointers = &F::spotHints,
                       .progress = &F::spotProgress,
                       .becomes = 2,
                       .artwork = "Face_View_Tube_Applie.png",
                       .fadesOut = true,
                       .sound = "tube.mp3",
                       .turnsTrayPage = true},  // the pimple tools are on the second page
             .iconLeavesTray = true,
             .treatAt = Offset{333, 753},
             .end = {.burst = burstAtOnce()}},
            {.icon = &F::pimpleRemoverIcon,
             .held = &F::pimpleRemoverInUse,
             .heldOffset = points(0, 20),
             .probeOffset = points(20, 130),
             .kind = StepKind::Spots,
             .spots = {.spots = &F::pimples,
                       .pointers = &F::spotHints,
                       .progress = &F::pimpleProgress,
                       .becomes = 1,
                       .artwork = "Face_View_Tube_Spot-for-Remove.png",
                       .sound = "pimple_Touch.mp3"},
             .iconLeavesTray = true,
             .treatAt = Offset{252, 529},  // the first pimple
             .end = {.burst = burstAtOnce()}},
            {.icon = &F::budsIcon,
             .held = &F::budInUse,
             .heldOffset = {-10, 50},
             .probeOffset = {-20, 130},
             .kind = StepKind::Spots,
             .spots = {.spots = &F::pimples,
                       .pointers = &F::spotHints,
                       .progress = &F::pimpleProgress,
                       .becomes = 2,
                       .fadesOut = true,
                       .sound = "pimple_Touch.mp3"},
             .iconLeavesTray = true,
             .treatAt = Offset{252, 529},
             .end = {.follows = Follows::SurgeryOver, .burst = burstAtOnce()}},  // the last step
        },
        .loopingSoundId = &F::laserSoundId,
        .onFinished = &F::finale,
    };
    return t;
}

namespace {
// Names count from 1 while the arrays count from 0: the callers pass i + 1, so laserSpots[0] is
// named "laserSpots[1]".
std::string numbered(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }
}  // namespace

// The layer helper has to come first, since everything after it is added to patientLayer.
// create_tool hangs most of its held tools there too, so it relies on this method having run.
void Face_SurgeryView::create_Character() {
    addPatientLayerEyesAndTarget(*this, {492, 451});
    addPatientHead(kFacePatient);
    addPatientLips(kFacePatient);
    leftInjurySprite = addSprite(patientLayer, "leftInjurySprite", "Face_Surgeru_sujan_Left-Face-Injurie.png", {274, 457});
    rightInjurySprite = addSprite(patientLayer, "rightInjurySprite", "Face_Surgeru_sujan_RIght-Face-Injurie.png", {488, 430});

    // The first point is repeated as treatAt in the laser and cream steps of the table, so moving
    // that spot means changing all three places.
    const kel::Vec2 spotAt[3] = {{333, 753}, {435, 532}, {300, 439}};
    for (int i = 0; i < 3; ++i) {
        laserSpots[i] = addSprite(patientLayer, numbered("laserSpots", i + 1), "Face_View_Laser_Spot-for-Remove.png", spotAt[i]);
        laserSpots[i]->setOpacity(255);
        // A hint shares its index and its point with a spot: the second of each stands at (435,
        // 532). The pimple steps use these same hints, although they are created at the spots.
        spotHints[i] = addSprite(patientLayer, numbered("spotHints", i + 1), "Surgery_hint.png", spotAt[i]);
        spotHints[i]->runAction(hintPulse());
    }
    // The pulses are already running, so showing a hint later takes no more than making it
    // visible.
    for (auto* hint : spotHints) hint->setVisible(false);

    // As with the spots, the first point, (252, 529), must match treatAt in the remover and buds
    // steps.
    const kel::Vec2 pimpleAt[3] = {{252, 529}, {539, 550}, {424, 424}};
    for (int i = 0; i < 3; ++i) {
        pimples[i] = addSprite(patientLayer, numbered("pimples", i + 1), "FaceView_char_Pimple.png", pimpleAt[i]);
        // Starts fully opaque, as the laser spots do; the buds' step is the one that fades pimples
        // out.
        pimples[i]->setOpacity(255);
    }
}

void Face_SurgeryView::create_tool() {
    makeToolPanel();
    // Held tools and the probe all wait at this one point beyond the edge of the stage, so they
    // can exist from the start without being seen.
    const kel::Vec2 parked{offStageX(), 481};
    // Icons sit on two pages of the strip: 768 + x on the first, 1536 + x on
    // the second (the x offsets are unscaled).

    addToolProbe(patientLayer, parked);
    // The last argument is the unscaled x offset within the page: at a horizontal scale of 2 this
    // icon stands at 768 * 2 + 200 = 1736.
    syringeIcon = addToolIcon("syringeIcon", "Eye_surgery_Syring_Penal.png", 768, 200);
    // Unlike the other held tools this one is a child of the scene, so its order of 0 is weighed
    // against the scene's children and not against the 100 used within patientLayer.
    syringeInUse = addSprite(this, "syringeInUse", "Eye_surgery_Syring-1_Use.png", parked, 0);
    laserIcon = addToolIcon("laserIcon", "Eye_surgery_Zoom_Laser-Tool_Penal.png", 768, 400);
    laserInUse = addSprite(patientLayer, "laserInUse", "Eye_surgery_Zoom_Laser-Tool_Use.png", parked, 100);
    // Being a child of the laser, the beam follows it through every move and needs no handling of
    // its own; its point is not a design point of the screen.
    laserBeam = addSprite(laserInUse, "laserBeam", "Eye_surgery_Zoom_Laser-Light.png", {20, 960}, 0);
    creamIcon = addToolIcon("creamIcon", "Eye_surgery_Zoom_Cream-TUbe.png", 768, 600);
    creamInUse = addSprite(patientLayer, "creamInUse", "Eye_surgery_Zoom_Cream-Tube-Use.png", parked, 100);
    // 1536 is two page widths of 768, so this icon and the buds stay on the second page until the
    // cream step, marked turnsTrayPage, turns the strip.
    pimpleRemoverIcon = addToolIcon("pimpleRemoverIcon", "Face_View_Pimple-Remover-Penal.png", 1536, 200);
    pimpleRemoverInUse = addSprite(patientLayer, "pimpleRemoverInUse", "Face_View_Pimple-Remover-Use.png", parked, 100);
    budsIcon = addToolIcon("budsIcon", "Face_View_Buds-box.png", 1536, 600);
    budInUse = addSprite(patientLayer, "budInUse", "Face_View_Bud-Use.png", parked, 100);
}

}  // namespace kelmora
