// Lips surgery, close-up: what the scene puts on screen (the mouth, the
// wound and the four close-up tools).
#include "game/surgery/lips/Lips_SurgeryView_ZOOM.h"

namespace kelmora {

const SurgeryTable<Lips_SurgeryView_ZOOM>& Lips_SurgeryView_ZOOM::table() {
    using Z = Lips_SurgeryView_ZOOM;
    // No looping tool sound of the frame's: the rubbing loop is the cotton's own.
    static const SurgeryTable<Z> t{
        .className = "Lips_SurgeryView_ZOOM",
        .panelGlobal = &Setting_Lips_surgery_ZOOM,
        .backgroundArtwork = "Lips_ZoomView_I-Pad-Size.png",
        .tools = {
            // Rubbed on the medicine; every move in contact is one rub, and
            // the rubbing sound plays on until the cotton is put away.
            {.icon = &Z::cottonIcon,
             .held = &Z::cottonInUse,
             .target = &Z::medicineSprite,
             .kind = StepKind::Rub,
             .rub = {.progress = &Z::medicineRubs,
                     .loopSound = "towel_playing.mp3",
                     .loopSlot = &Z::rubSoundId},
             .onPutAway = &Z::showHint,
             .end = {.burst = burstAtOnce()}},
            // The knife, the syringe and the needle rest at the lips until
            // pressed; each moves the target first. The next tool comes once
            // the knife or the syringe has left.
            {.icon = &Z::knifeIcon,
             .held = &Z::knifeInUse,
             .heldOffset = {60, -150},
             .probeOffset = {120, -300},
             .kind = StepKind::RestThenPress,
             .rest = {.placed = &Z::knifePlaced,
                      .at = {237, 588},
                      .pointAt = Offset{190, 728},
                      .press = &Z::pressKnife},
             .afterPickUp = &Z::pointAtTarget,
             .beforeMove = &Z::aimAtLips,
             .treatAt = Offset{314, 435},
             .end = {.offerWhenToolLeaves = true, .burst = burstAfter(1.2f)}},
            {.icon = &Z::syringeIcon,
             .held = &Z::syringeInUse,
             .heldOffset = {120, -20},
             .probeOffset = {270, -50},
             .kind = StepKind::RestThenPress,
             .rest = {.placed = &Z::syringePlaced,
                      .at = {245, 493},
                      .pointAt = Offset{105, 523},
                      .press = &Z::pressSyringe},
             .afterPickUp = &Z::aimAtWound,
             .treatAt = Offset{382, 433},  // the wound
             .end = {.offerWhenToolLeaves = true, .burst = burstAfter(1.2f)}},
            // The needle: one press a stitch, four stitches, and the surgery
            // is over, with no burst.
            {.icon = &Z::threadIcon,
             .held = &Z::needleInUse,
             .heldOffset = {-50, 0},
             .probeOffset = {-100, -70},
             .kind = StepKind::RestThenPress,
             .rest = {.placed = &Z::needlePlaced,
                      .at = {495, 519},
                      .press = &Z::sewStitch,
                      .presses = 4},
             .afterPickUp = &Z::aimAtStitches,
             .treatAt = Offset{444, 435},  // where the stitches go
             .end = {.follows = Follows::SurgeryOver, .inputPause = 0.8f}},
        },
        // Every pick-up dims the whole tray.
        .pickUpDimsTray = true,
        .panelOpensAfter = 1.2f,
        .onFinished = &Z::finale,
    };
    return t;
}

void Lips_SurgeryView_ZOOM::initSceneContent() { stitchCount = 1; }

void Lips_SurgeryView_ZOOM::beforeBackground() {
    closeUpCharacterSprite = addSprite(this, "closeUpCharacterSprite", patientArt("Lips_ZoomView_Character.png", "lips"), {384, 512});
}

void Lips_SurgeryView_ZOOM::create_Character() {
    float sx = designScaleX(), sy = designScaleY();
    auto layer = kel::LayerColor::create({0, 0, 0}, 0, {768 * sx, 1024 * sy});
    layer->setName("lipsLayer");
    layer->setPosition(0, 0);
    layer->setOpacity(0);
    lipsLayer = addChild(std::move(layer), 0);

    addTargetMarker(this, {385, 435}, 100);
    lipsSprite = addSprite(lipsLayer, "lipsSprite", "Lips_ZoomView_Lip-1.png", {369, 509});
    // The line drawn in the first scene, here at half height.
    pencilLineSprite = addSprite(lipsLayer, "pencilLineSprite", "Lips_ZoomView_Lips_View_Pencil_Line.png", {380, 434});
    pencilLineSprite->setScale(sx, 0.5f * sy);
    medicineSprite = addSprite(lipsLayer, "medicineSprite", "Cottom Medicine Applie.png", {382, 433});
    medicineSprite->setOpacity(0);
    cutsSprite = addSprite(lipsLayer, "cutsSprite", "Lips_ZoomView_Cuts.png", {382, 433});
    cutsSprite->setOpacity(0);

    addHintSprite({382, 433});
}

void Lips_SurgeryView_ZOOM::create_tool() {
    makeToolPanel();
    const kel::Vec2 parked{offStageX(), 481};

    addToolProbe(this, parked);
    // The cotton icon sits higher and further left than the others; the held
    // cotton is the same artwork.
    cottonIcon = addSprite(toolPanel, "cottonIcon", "Eye_surgery_Zoom_Cotton-Use.png", {868, 230});
    cottonInUse = addSprite(lipsLayer, "cottonInUse", "Eye_surgery_Zoom_Cotton-Use.png", parked, 100);
    knifeIcon = addToolIcon("knifeIcon", "Lips_ZoomView_Knif_Penal.png", 768, 300);
    knifeInUse = addSprite(lipsLayer, "knifeInUse", "Lips_ZoomView_Knif-Use.png", parked);
    knifeInUse->setFlippedY(true);
    syringeIcon = addToolIcon("syringeIcon", "Eye_surgery_Syring_Penal.png", 768, 490);
    syringeInUse = addSprite(this, "syringeInUse", "Eye_surgery_Syring-1_Use.png", parked, 0);
    threadIcon = addToolIcon("threadIcon", "Lips_ZoomView_Thread.png", 768, 650);
    needleInUse = addSprite(this, "needleInUse", "Lips_ZoomView_Niddle.png", parked, 0);
}

}  // namespace kelmora
