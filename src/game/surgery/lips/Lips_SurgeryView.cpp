// Lips surgery, first scene: its definition, where its front-view steps
// differ, and the patient.
#include "game/surgery/lips/Lips_SurgeryView.h"

namespace kelmora {

const SurgeryTable<Lips_SurgeryView>& Lips_SurgeryView::table() {
    using L = Lips_SurgeryView;
    static const SurgeryTable<L> t{
        .className = "Lips_SurgeryView",
        .panelGlobal = &Setting_Lips_surgery,
        .backgroundArtwork = "Eye_surgery_BG_I-Pad-Size.png",
        .tools = frontViewTools(frontView()),
        .pickUpDimsTray = true,
        .loopingSoundId = &L::loopSoundId,
        .zoomScreen = Screen{"Lips_SurgeryView_ZOOM"},
    };
    return t;
}

const FrontViewSteps& Lips_SurgeryView::frontView() {
    static const FrontViewSteps v{
        .syringeRestAt = {245, 493},
        .syringePointAt = {105, 523},
        .pencilHeldOffset = {20, -80},
        .pencilProbeOffset = {30, -160},
        .pencilRestAt = {357, 530},
        .pencilPointAt = {375, 450},  // on the lip line it draws, at the pencil's lead
        .pencilFlippedY = true,
        // The pencil strokes along the lips twice, then leaves.
        .pencilPath = {{PathLeg::By, 0.5, 30, 0}, {PathLeg::By, 0.5, -30, 0}, {PathLeg::By, 0.5, 30, 0},
                       {PathLeg::To, 1.0, 1200, 540}},
        // It swings down beside the face: clear of the towel over the eyes,
        // its bracket still against the right edge where the arm hangs from.
        .lampSwingTo = Offset{704, 700},
        .lampLightsAfter = 1.0f,
        .lampBurstAfter = 1.0f,
        .lampHoldsInput = true,
    };
    return v;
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

}  // namespace kelmora
