#include "game/surgery/front_patient.h"

#include "game/surgery/surgery_scene.h"

namespace kelmora {

void FrontPatient::addPatientLayerEyesAndTarget(SurgerySceneBase& scene, kel::Vec2 target) {
    auto layer = kel::LayerColor::create({0, 0, 0}, 0, {768 * designScaleX(), 1024 * designScaleY()});
    layer->setName("patientLayer");
    layer->setPosition(0, 0);
    patientLayer = scene.addChild(std::move(layer), 0);

    using S = SurgerySceneBase;
    eyeWhiteSprite = S::addSprite(patientLayer, "eyeWhiteSprite", "Eye_surgery_CHAR_Eye-White-Part.png", {381, 621});
    leftEyeBallSprite = S::addSprite(patientLayer, "leftEyeBallSprite", "Eye_surgery_CHAR_Left-Eye-Ball.png", {277, 621});
    rightEyeBallSprite = S::addSprite(patientLayer, "rightEyeBallSprite", "Eye_surgery_CHAR_Right-Eye-Ball.png", {489, 622});
    targetMarker = S::addSprite(patientLayer, "targetMarker", "CloseNormal.png", target, 202);
    targetMarker->setVisible(false);
    hintSprite = scene.addHintSprite(target);
}

void FrontPatient::addPatientHead() {
    using S = SurgerySceneBase;
    characterSprite = S::addSprite(patientLayer, "characterSprite", "Eye_surgery_CHAR_Character.png", {390, 468});
    capSprite = S::addSprite(patientLayer, "capSprite", "Eye_surgery_CHAR_Cap.png", {382, 712});
    eyeBrowSprite = S::addSprite(patientLayer, "eyeBrowSprite", "Eye_surgery_CHAR_Eye-Brow.png", {382, 688});
    eyeCloseSprite = S::addSprite(patientLayer, "eyeCloseSprite", "Eye_surgery_CHAR_Eye-Close.png", {383, 618});
}

void FrontPatient::addPatientLips() {
    lipsSprite = SurgerySceneBase::addSprite(patientLayer, "lipsSprite", "Eye_surgery_CHAR_Lips.png", {386, 454});
}

}  // namespace kelmora
