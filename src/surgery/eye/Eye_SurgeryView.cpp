// Eye surgery, first scene: what the scene puts on screen (the patient, the
// tools and the lamp).
#include "surgery/eye/Eye_SurgeryView.h"

#include "surgery/eye/Eye_SurgeryView_ZOOM.h"

namespace kelmora {

const SurgeryTable<Eye_SurgeryView>& Eye_SurgeryView::table() {
    using E = Eye_SurgeryView;
    static const SurgeryTable<E> t{
        "Eye_SurgeryView",
        &Setting_surgery,
        "Eye_surgery_BG_I-Pad-Size.png",
        // The lamp is dimmed with the icons: it is offered like a tool once the towel lies.
        {&E::tissueBoxIcon, &E::syringeIcon, &E::pencilIcon, &E::towelIcon, &E::lampSprite},
        &E::tissueBoxIcon,
        &E::loopSoundId,
        &Eye_SurgeryView_ZOOM::createScene,
    };
    return t;
}

void Eye_SurgeryView::create_Character(float) {
    float sx = designScaleX(), sy = designScaleY();
    auto layer = kel::LayerColor::create({0, 0, 0}, 0, {768 * sx, 1024 * sy});
    layer->setName("patientLayer");
    layer->setPosition(0, 0);
    patientLayer = addChild(std::move(layer), 0);

    // The eyes first: the body artwork is drawn over them.
    eyeWhiteSprite = addSprite(patientLayer, "eyeWhiteSprite", "Eye_surgery_CHAR_Eye-White-Part.png", {381, 621});
    leftEyeBallSprite = addSprite(patientLayer, "leftEyeBallSprite", "Eye_surgery_CHAR_Left-Eye-Ball.png", {277, 621});
    rightEyeBallSprite = addSprite(patientLayer, "rightEyeBallSprite", "Eye_surgery_CHAR_Right-Eye-Ball.png", {489, 622});
    targetMarker = addSprite(patientLayer, "targetMarker", "CloseNormal.png", {471, 615}, 202);
    targetMarker->setVisible(false);

    hintSprite = addSprite(this, "hintSprite", "Surgery_hint.png", {0, 0}, 202);
    hintSprite->setPosition(targetMarker->position());
    hintSprite->runAction(kel::repeatForever(kel::rotateBy(0.2, 10)));
    // Absolute scales: once the pulse runs it replaces the design scale.
    hintSprite->runAction(kel::repeatForever(kel::sequence(kel::scaleTo(0.5, 0.7f), kel::scaleTo(0.5, 1.0f))));

    characterSprite = addSprite(patientLayer, "characterSprite", "Eye_surgery_CHAR_Character.png", {390, 468});
    capSprite = addSprite(patientLayer, "capSprite", "Eye_surgery_CHAR_Cap.png", {382, 712});
    eyeBrowSprite = addSprite(patientLayer, "eyeBrowSprite", "Eye_surgery_CHAR_Eye-Brow.png", {382, 688});
    eyeCloseSprite = addSprite(patientLayer, "eyeCloseSprite", "Eye_surgery_CHAR_Eye-Close.png", {383, 618});
    // The marking line grows to the right of its left end as the pencil step fades it in.
    pencilLineSprite = addSprite(patientLayer, "pencilLineSprite", "Eye_surgery_Eye-Line.png", {443, 624});
    pencilLineSprite->setAnchorPoint({0, 0.5f});
    pencilLineSprite->setOpacity(0);
    lipsSprite = addSprite(patientLayer, "lipsSprite", "Eye_surgery_CHAR_Lips.png", {386, 454});
    faceTowelSprite = addSprite(patientLayer, "faceTowelSprite", "Eye_surgery_Towel-Use.png", {395, 624});
    faceTowelSprite->setVisible(false);
}

void Eye_SurgeryView::create_tool(float) {
    makeToolPanel();
    float sx = designScaleX(), sy = designScaleY();
    const kel::Vec2 waiting{1200, 481};
    // Icons stand on the strip's first page: the scaled 768 plus an unscaled x.
    auto icon = [&](const char* field, const char* artwork, float x) {
        kel::Sprite* s = addSprite(toolPanel, field, artwork, {0, 0});
        s->setPosition(768 * sx + x, 204 * sy);
        return s;
    };

    toolProbe = addSprite(patientLayer, "toolProbe", "CloseNormal.png", waiting, 202);
    toolProbe->setVisible(false);
    tissueBoxIcon = icon("tissueBoxIcon", "Eye_surgery_Tissue-Box-Penal.png", 133);
    tissueInUse = addSprite(patientLayer, "tissueInUse", "Eye_surgery_Tissue-use.png", waiting);
    syringeIcon = icon("syringeIcon", "Eye_surgery_Syring_Penal.png", 300);
    // On the scene layer, not the patient: drawn over the patient, under the bottom panel.
    syringeInUse = addSprite(this, "syringeInUse", "Eye_surgery_Syring-1_Use.png", waiting);
    pencilIcon = icon("pencilIcon", "Eye_surgery_Pencil-Penal.png", 450);
    pencilInUse = addSprite(patientLayer, "pencilInUse", "Eye_surgery_Pencil-use.png", waiting);
    towelIcon = icon("towelIcon", "Eye_surgery_Towel-Penal.png", 620);
    towelInUse = addSprite(patientLayer, "towelInUse", "Eye_surgery_Towel-Penal.png", waiting);
    lampSprite = addSprite(patientLayer, "lampSprite", "Eye_surgery_Light-Off.png", {678, 838});
}

}  // namespace kelmora
