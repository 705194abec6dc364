// Eye surgery, close-up: what the scene puts on screen (the overlays on the
// eye and the tools).
#include "game/surgery/eye/Eye_SurgeryView_ZOOM.h"

namespace kelmora {
namespace {
// The medicine on the lid, which the cotton rubs in.
constexpr kel::Vec2 kMedicineAt{403, 575};
}  // namespace

const SurgeryTable<Eye_SurgeryView_ZOOM>& Eye_SurgeryView_ZOOM::table() {
    using Z = Eye_SurgeryView_ZOOM;
    static const SurgeryTable<Z> t{
        .className = "Eye_SurgeryView_ZOOM",
        .panelGlobal = &Setting_surgery_ZOOM,
        .backgroundArtwork = "Eye_surgery_Zoom_I-Pad-Size.png",
        .tools = {
            // Rubbed on the medicine until it is in; off the eye the rubbing
            // sound stops. It shares the loop slot of the other tools, so
            // putting any tool away silences whichever loop plays.
            {.icon = &Z::cottonIcon,
             .held = &Z::cottonInUse,
             .target = &Z::medicineSprite,
             .kind = StepKind::Rub,
             .rub = {.progress = &Z::medicineRubs,
                     .loopSound = "towel_playing.mp3",
                     .loopSlot = &Z::loopSoundId,
                     .quietOffTarget = true,
                     .onDone = &Z::hintAtLaserTarget},
             .iconLeavesTray = true,
             .onPutAway = &Z::showHint,
             .end = {.burst = burstAtOnce()}},
            // The laser, the cream and the scissors sweep across the eye;
            // the next tool comes once the sweep has taken the tool away.
            // The laser and scissors offsets are points, the others design units.
            {.icon = &Z::laserIcon,
             .held = &Z::laserInUse,
             .heldOffset = points(130, -270),
             .probeOffset = points(-130, 150),
             .pickUpOffset = points(130, -270),
             .iconLeavesTray = true,
             .heldLoop = "laser gun.mp3",  // it hums for as long as it is held
             .afterPickUp = &Z::showHint,
             .onContact = &Z::laserEye,
             .end = {.offerWhenToolLeaves = true, .burst = burstAfter(2.0f)}},
            {.icon = &Z::creamTubeIcon,
             .held = &Z::creamTubeInUse,
             .heldOffset = {20, 50},
             .probeOffset = {60, 130},
             .iconLeavesTray = true,
             .afterPickUp = &Z::showHint,
             .onMeet = &Z::squeezeTube,
             .onContact = &Z::applyCream,
             .end = {.offerWhenToolLeaves = true, .burst = burstAfter(2.0f)}},
            {.icon = &Z::scissorsIcon,
             .held = &Z::scissorsInUse,
             .heldOffset = points(-100, 0),
             .probeOffset = points(-200, 0),
             .iconLeavesTray = true,
             .beforePickUp = &Z::startSnipping,
             .afterPickUp = &Z::showHint,
             .onMeet = &Z::scatterLashBits,
             .onContact = &Z::cutLashes,
             .end = {.offerWhenToolLeaves = true, .burst = burstAfter(2.0f)}},
            // The plate clears the eyelashes (the target moves to them):
            // the last step, its burst on the next frame.
            {.icon = &Z::plateIcon,
             .held = &Z::plateInUse,
             .heldOffset = {20, 0},
             .afterPickUp = &Z::aimPlateAtLashes,
             .onContact = &Z::clearLashes,
             .onPutAway = &Z::emptyPlate,
             .treatAt = Offset{448, 527},  // the lashes
             .end = {.follows = Follows::SurgeryOver, .burst = burstAfter(0)}},
        },
        .loopingSoundId = &Z::loopSoundId,
        // Offering the next tool silences the one just used.
        .toolEffectStopsLoop = true,
        .onFinished = &Z::finale,
        .logsViewPoint = true,
        .surgery = "eye",
    };
    return t;
}

void Eye_SurgeryView_ZOOM::create_Character() {
    float sx = designScaleX(), sy = designScaleY();
    auto layer = kel::LayerColor::create({0, 0, 0}, 0, {768 * sx, 1024 * sy});
    layer->setName("patientLayer");
    layer->setPosition(0, 0);
    layer->setOpacity(0);  // the fill only; the overlays keep their own opacity
    patientLayer = addChild(std::move(layer), 0);

    addTargetMarker(this, {169, 568}, 100);
    closeUpLineSprite = addSprite(patientLayer, "closeUpLineSprite", "Eye_surgery_Zoom_Line.png", {403, 588});

    // The first step rubs the medicine on the lid: the pointer starts there.
    addHintSprite(kMedicineAt);

    eyeLashSprite = addSprite(patientLayer, "eyeLashSprite", "Eye_surgery_Zoom_Eye-Lash-1.png", {448, 527});
    medicineSprite = addSprite(patientLayer, "medicineSprite", "Eye_surgery_Zoom_Eye-Medicine-Applie.png", kMedicineAt);
    medicineSprite->setOpacity(0);
    injurySprite = addSprite(patientLayer, "injurySprite", "Eye_surgery_Zoom_Injurie.png", {403, 575});
    injurySprite->setOpacity(0);
    creamSprite = addSprite(patientLayer, "creamSprite", "Eye_surgery_Zoom_Tube-Applie.png", {403, 575});
    creamSprite->setOpacity(0);
}

void Eye_SurgeryView_ZOOM::create_tool() {
    makeToolPanel();
    const kel::Vec2 waiting{offStageX(), 481};
    // The cotton icon alone stands at a plain design point; the others add
    // an unscaled x to the scaled 768.

    addToolProbe(this, waiting);
    cottonIcon = addSprite(toolPanel, "cottonIcon", "Eye_surgery_Zoom_Cotton-Use.png", {868, 230});
    cottonInUse = addSprite(patientLayer, "cottonInUse", "Eye_surgery_Zoom_Cotton-Use.png", waiting, 100);
    laserIcon = addToolIcon("laserIcon", "Eye_surgery_Zoom_Laser-Tool_Penal.png", 768, 250);
    laserInUse = addSprite(patientLayer, "laserInUse", "Eye_surgery_Zoom_Laser-Tool_Use.png", waiting, 100);
    // The beam rides on the laser, placed in the laser's own coordinates.
    laserBeamSprite = addSprite(laserInUse, "laserBeamSprite", "Eye_surgery_Zoom_Laser-Light.png", {20, 960});
    creamTubeIcon = addToolIcon("creamTubeIcon", "Eye_surgery_Zoom_Cream-TUbe.png", 768, 380);
    creamTubeInUse = addSprite(patientLayer, "creamTubeInUse", "Eye_surgery_Zoom_Cream-Tube-Use.png", waiting, 100);
    scissorsIcon = addToolIcon("scissorsIcon", "Eye_surgery_Zoom_Scissor-Penal.png", 768, 500);
    scissorsInUse = addSprite(patientLayer, "scissorsInUse", "Eye_surgery_Zoom_Scissor_1.png", waiting);
    // Opens and closes for the whole scene, also while it waits off screen.
    scissorsInUse->runAction(kel::repeatForever(
        kel::animate({"Eye_surgery_Zoom_Scissor_1.png", "Eye_surgery_Zoom_Scissor_2.png"}, 0.2)));
    plateIcon = addToolIcon("plateIcon", "Eye_surgery_Zoom_Plate-Penal.png", 768, 650);
    plateInUse = addSprite(patientLayer, "plateInUse", "Eye_surgery_Zoom_Eye-Lash-3.png", waiting);
}

}  // namespace kelmora
