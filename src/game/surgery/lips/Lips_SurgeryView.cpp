// Lips surgery, first scene: what the scene puts on screen (the patient, the
// four tools and the lamp).
#include "game/surgery/lips/Lips_SurgeryView.h"

namespace kelmora {

const SurgeryTable<Lips_SurgeryView>& Lips_SurgeryView::table() {
    using L = Lips_SurgeryView;
    static const SurgeryTable<L> t{
        .className = "Lips_SurgeryView",
        .panelGlobal = &Setting_Lips_surgery,
        .backgroundArtwork = "Eye_surgery_BG_I-Pad-Size.png",
        .tools = {
            {.icon = &L::tissueBoxIcon, .held = &L::tissueInUse, .afterPickUp = &L::pointOut, .onContact = &L::wipe},
            // The syringe and the pencil rest on the lips until pressed.
            {.icon = &L::syringeIcon,
             .held = &L::syringeInUse,
             .heldOffset = {120, -20},
             .probeOffset = {270, -50},
             .restsUntilPressed = &L::syringePlaced,
             .restAt = {245, 493},
             .restHintAt = Offset{105, 523},
             .afterPickUp = &L::pointOut},
            {.icon = &L::pencilIcon,
             .held = &L::pencilInUse,
             .heldOffset = {20, -80},
             .probeOffset = {30, -160},
             .restsUntilPressed = &L::pencilPlaced,
             .restAt = {357, 530},
             .restHintAt = Offset{375, 450},  // on the lip line it draws, at the pencil's lead
             .afterPickUp = &L::pointAtTarget},
            {.icon = &L::towelIcon,
             .held = &L::towelInUse,
             .heldOffset = {20, 50},
             .probeOffset = {20, 50},
             .afterPickUp = &L::pointAtTarget,
             .onContact = &L::layTowel},
        },
        .alsoDimmed = {&L::lampSprite},
        // Each press dims every icon, so no pick-up succeeds in the same touch.
        .presses = {{&L::syringePlaced, &L::syringeInUse, &L::pressSyringe},
                    {&L::pencilPlaced, &L::pencilInUse, &L::pressPencil},
                    {&L::lampArmed, &L::lampSprite, &L::pressLamp}},
        .loopingSoundId = &L::loopSoundId,
        .zoomScreen = Screen{"Lips_SurgeryView_ZOOM"},
    };
    return t;
}

void Lips_SurgeryView::create_Character() {
    float sx = designScaleX(), sy = designScaleY();
    addPatientLayerEyesAndTarget(*this, {390, 440});
    addPatientHead(kLipsPatient);
    addPatientLips(kLipsPatient);

    // The marking line waits, invisible, over the lips until the pencil
    // draws it; it is narrower than the artwork. Its position is the
    // marker's, scaled once more (the same point while the scale is 1).
    pencilLineSprite = addSprite(patientLayer, "pencilLineSprite", "Lips_View_Pencil_Line.png", {0, 0});
    kel::Vec2 marker = targetMarker->position();
    pencilLineSprite->setPosition(marker.x * sx, marker.y * sy);
    pencilLineSprite->setScale(0.6f * sx, sy);
    pencilLineSprite->setOpacity(0);

    faceTowelSprite = addSprite(patientLayer, "faceTowelSprite", "Lips_view_Char_Towel-Use.png", {382, 640});
    faceTowelSprite->setVisible(false);
}

void Lips_SurgeryView::create_tool() {
    makeToolPanel();
    const kel::Vec2 parked{1200, 481};
    // Icons sit on the strip's second screen width (768 + x, x unscaled),
    // which the slide brings onto the screen.

    toolProbe = addSprite(patientLayer, "toolProbe", "CloseNormal.png", parked, 202);
    toolProbe->setVisible(false);
    tissueBoxIcon = addToolIcon("tissueBoxIcon", "Eye_surgery_Tissue-Box-Penal.png", 768, 133);
    tissueInUse = addSprite(patientLayer, "tissueInUse", "Eye_surgery_Tissue-use.png", parked);
    syringeIcon = addToolIcon("syringeIcon", "Eye_surgery_Syring_Penal.png", 768, 300);
    // Over the patient layer, so the syringe draws above the patient.
    syringeInUse = addSprite(this, "syringeInUse", "Eye_surgery_Syring-1_Use.png", parked, 0);
    pencilIcon = addToolIcon("pencilIcon", "Eye_surgery_Pencil-Penal.png", 768, 450);
    pencilInUse = addSprite(patientLayer, "pencilInUse", "Eye_surgery_Pencil-use.png", parked);
    pencilInUse->setFlippedY(true);
    towelIcon = addToolIcon("towelIcon", "Eye_surgery_Towel-Penal.png", 768, 620);
    towelInUse = addSprite(patientLayer, "towelInUse", "Eye_surgery_Towel-Penal.png", parked);
    lampSprite = addSprite(patientLayer, "lampSprite", "Eye_surgery_Light-Off.png", {678, 838});
}

}  // namespace kelmora
