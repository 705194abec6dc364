/*
 * Builds the front-seen patient as sprites on one transparent layer. The layer builder has to run
 * first, because it sets patientLayer, which the head and lips builders add their sprites to.
 */
#include "game/surgery/front_patient.h"

#include "game/core/visits.h"
#include "game/surgery/surgery_scene.h"

namespace kelmora {

const PatientLook kEyePatient{"Eye_surgery_CHAR_Character.png", "Eye_Patient_Eye-Close.png", "Eye_Patient_Lips.png", "eye"};
// Shares its closed-lids image with the lips patient, so a change to that picture shows in both
// scenes.
const PatientLook kFacePatient{"Face_Patient_Character.png", "Eye_surgery_CHAR_Eye-Close.png", "Eye_surgery_CHAR_Lips.png", "face"};
const PatientLook kLipsPatient{"Lips_Patient_Character.png", "Eye_surgery_CHAR_Eye-Close.png", "Lips_Patient_Lips.png", "lips"};

// The layer stays at the origin so that a position on it means the same point on the scene layer,
// which tool dragging relies on.
void FrontPatient::addPatientLayerEyesAndTarget(SurgerySceneBase& scene, kel::Vec2 target) {
    auto layer = kel::LayerColor::create({0, 0, 0}, 0, {768 * designScaleX(), 1024 * designScaleY()});
    layer->setName("patientLayer");
    layer->setPosition(0, 0);
    patientLayer = scene.addChild(std::move(layer), 0);

    using S = SurgerySceneBase;
    eyeWhiteSprite = S::addSprite(patientLayer, "eyeWhiteSprite", "Eye_surgery_CHAR_Eye-White-Part.png", {381, 621});
    leftEyeBallSprite = S::addSprite(patientLayer, "leftEyeBallSprite", "Eye_surgery_CHAR_Left-Eye-Ball.png", {277, 621});
    rightEyeBallSprite = S::addSprite(patientLayer, "rightEyeBallSprite", "Eye_surgery_CHAR_Right-Eye-Ball.png", {489, 622});
    // The front-view steps later copy the marker's position straight to the pointer to bring it
    // back here.
    scene.addTargetMarker(patientLayer, target, 202);
    scene.addHintSprite(target);
}

void FrontPatient::addPatientHead(const PatientLook& look) {
    using S = SurgerySceneBase;
    characterSprite = S::addSprite(patientLayer, "characterSprite", patientArt(look.character, look.surgery), {390, 468});
    capSprite = S::addSprite(patientLayer, "capSprite", "Eye_surgery_CHAR_Cap.png", {382, 712});
    eyeBrowSprite = S::addSprite(patientLayer, "eyeBrowSprite", "Eye_surgery_CHAR_Eye-Brow.png", {382, 688});
    eyeCloseSprite = S::addSprite(patientLayer, "eyeCloseSprite", patientArt(look.closedEyes, look.surgery), {383, 618});
}

// Unlike the body and lids, the lips image is used as named, without going through patientArt.
void FrontPatient::addPatientLips(const PatientLook& look) {
    lipsSprite = SurgerySceneBase::addSprite(patientLayer, "lipsSprite", look.lips, {386, 454});
}

}  // namespace kelmora
