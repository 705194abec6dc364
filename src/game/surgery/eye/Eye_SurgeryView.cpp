// Eye surgery, first scene: its definition, where its front-view steps
// differ, and the patient.
#include "game/surgery/eye/Eye_SurgeryView.h"

namespace kelmora {

const SurgeryTable<Eye_SurgeryView>& Eye_SurgeryView::table() {
    using E = Eye_SurgeryView;
    static const SurgeryTable<E> t{
        .className = "Eye_SurgeryView",
        .panelGlobal = &Setting_surgery,
        .backgroundArtwork = "Eye_surgery_BG_I-Pad-Size.png",
        // The lamp's press is tested after the resting syringe's and
        // pencil's; only the artwork's geometry keeps two of them from
        // firing in one touch.
        .tools = frontViewTools(frontView()),
        .loopingSoundId = &E::loopSoundId,
        .zoomScreen = Screen{"Eye_SurgeryView_ZOOM"},
        .logsViewPoint = true,
    };
    return t;
}

const FrontViewSteps& Eye_SurgeryView::frontView() {
    static const FrontViewSteps v{
        .syringeRestAt = {410, 665},
        .syringePointAt = {256, 697},
        .pencilHeldOffset = {20, 50},
        .pencilProbeOffset = {40, 130},
        .pencilRestAt = {440, 510},
        .pencilPointAt = {470, 616},  // on the lid line it draws, still on the pencil
        .syringeInputPause = 2.2f,
        // Along the lid and away, humming as it marks.
        .pencilPath = {{PathLeg::To, 0.5, 480, 514}, {PathLeg::To, 0.5, 520, 540}, {PathLeg::To, 1.0, 1200, 540}},
        .pencilHums = true,
        .pencilHoldsInput = true,
        // It lights where it hangs.
        .lampBurstAfter = 0.2f,
    };
    return v;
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

}  // namespace kelmora
