// Eye surgery, first scene: what the scene puts on screen (the patient, the
// tools and the lamp).
#include "game/surgery/eye/Eye_SurgeryView.h"

namespace kelmora {

const SurgeryTable<Eye_SurgeryView>& Eye_SurgeryView::table() {
    using E = Eye_SurgeryView;
    static const SurgeryTable<E> t{
        .className = "Eye_SurgeryView",
        .panelGlobal = &Setting_surgery,
        .backgroundArtwork = "Eye_surgery_BG_I-Pad-Size.png",
        .tools = {
            // Wiped on the eye: the tissue rubs and leaves.
            {.icon = &E::tissueBoxIcon, .held = &E::tissueInUse, .afterPickUp = &E::showHint, .onContact = &E::wipe},
            // The syringe and the pencil rest at the eye (their icons at full
            // opacity) until the child presses them.
            {.icon = &E::syringeIcon,
             .held = &E::syringeInUse,
             .heldOffset = {120, -20},
             .probeOffset = {270, -50},
             .restsUntilPressed = &E::syringePlaced,
             .restAt = {410, 665},
             .restHintAt = Offset{256, 697},
             .afterPickUp = &E::showHint},
            {.icon = &E::pencilIcon,
             .held = &E::pencilInUse,
             .heldOffset = {20, 50},
             .probeOffset = {40, 130},
             .restsUntilPressed = &E::pencilPlaced,
             .restAt = {440, 510},
             .restHintAt = Offset{470, 616},  // on the lid line it draws, still on the pencil
             .afterPickUp = &E::showHintAtTarget},
            {.icon = &E::towelIcon,
             .held = &E::towelInUse,
             .heldOffset = {20, 50},
             .probeOffset = {20, 50},
             .afterPickUp = &E::showHintAtTarget,
             .onContact = &E::layTowel},
        },
        // The lamp: offered like a tool once the towel lies.
        .alsoDimmed = {&E::lampSprite},
        // Each press is tested on its own; only the artwork's geometry keeps
        // two of them from firing in one touch.
        .presses = {{&E::syringePlaced, &E::syringeInUse, &E::pressSyringe},
                    {&E::pencilPlaced, &E::pencilInUse, &E::pressPencil},
                    {&E::lampArmed, &E::lampSprite, &E::pressLamp}},
        .loopingSoundId = &E::loopSoundId,
        .zoomScreen = Screen{"Eye_SurgeryView_ZOOM"},
        .logsViewPoint = true,
    };
    return t;
}

void Eye_SurgeryView::create_Character() {
    addPatientLayerEyesAndTarget(*this, {471, 615});
    addPatientHead(kEyePatient);
    // The marking line grows to the right of its left end as the pencil step fades it in.
    pencilLineSprite = addSprite(patientLayer, "pencilLineSprite", "Eye_surgery_Eye-Line.png", {443, 624});
    pencilLineSprite->setAnchorPoint({0, 0.5f});
    pencilLineSprite->setOpacity(0);
    addPatientLips(kEyePatient);
    faceTowelSprite = addSprite(patientLayer, "faceTowelSprite", "Eye_surgery_Towel-Use.png", {395, 624});
    faceTowelSprite->setVisible(false);
}

void Eye_SurgeryView::create_tool() {
    makeToolPanel();
    const kel::Vec2 waiting{1200, 481};
    // Icons stand on the strip's first page: the scaled 768 plus an unscaled x.

    toolProbe = addSprite(patientLayer, "toolProbe", "CloseNormal.png", waiting, 202);
    toolProbe->setVisible(false);
    tissueBoxIcon = addToolIcon("tissueBoxIcon", "Eye_surgery_Tissue-Box-Penal.png", 768, 133);
    tissueInUse = addSprite(patientLayer, "tissueInUse", "Eye_surgery_Tissue-use.png", waiting);
    syringeIcon = addToolIcon("syringeIcon", "Eye_surgery_Syring_Penal.png", 768, 300);
    // On the scene layer, not the patient: drawn over the patient, under the bottom panel.
    syringeInUse = addSprite(this, "syringeInUse", "Eye_surgery_Syring-1_Use.png", waiting);
    pencilIcon = addToolIcon("pencilIcon", "Eye_surgery_Pencil-Penal.png", 768, 450);
    pencilInUse = addSprite(patientLayer, "pencilInUse", "Eye_surgery_Pencil-use.png", waiting);
    towelIcon = addToolIcon("towelIcon", "Eye_surgery_Towel-Penal.png", 768, 620);
    towelInUse = addSprite(patientLayer, "towelInUse", "Eye_surgery_Towel-Penal.png", waiting);
    lampSprite = addSprite(patientLayer, "lampSprite", "Eye_surgery_Light-Off.png", {678, 838});
}

}  // namespace kelmora
