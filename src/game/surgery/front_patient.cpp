#include "game/surgery/front_patient.h"

#include "game/core/visits.h"
#include "game/surgery/surgery_scene.h"

namespace kelmora {

const PatientLook kEyePatient{"Eye_surgery_CHAR_Character.png", "Eye_Patient_Eye-Close.png", "Eye_Patient_Lips.png", "eye"};
const PatientLook kFacePatient{"Face_Patient_Character.png", "Eye_surgery_CHAR_Eye-Close.png", "Eye_surgery_CHAR_Lips.png", "face"};
const PatientLook kLipsPatient{"Lips_Patient_Character.png", "Eye_surgery_CHAR_Eye-Close.png", "Lips_Patient_Lips.png", "lips",
                               &kFrontFaceBrows};

namespace {
// The patient breathes and sways about where the gown meets the tray.
constexpr kel::Vec2 kStandsAt{384, 300};
}  // namespace

void FrontPatient::addPatientLayerEyesAndTarget(SurgerySceneBase& scene, kel::Vec2 target) {
    scene_ = &scene;
    float sx = designScaleX(), sy = designScaleY();
    auto layer = kel::LayerColor::create({0, 0, 0}, 0, {768 * sx, 1024 * sy});
    layer->setName("patientLayer");
    layer->setPosition(0, 0);
    patientLayer = scene.addChild(std::move(layer), 0);

    // At rest the body's transform is none: its anchor sits at its position.
    auto body = std::make_unique<kel::Node>();
    body->setName("patientBody");
    body->setContentSize({768 * sx, 1024 * sy});
    body->setAnchorPoint({kStandsAt.x / 768, kStandsAt.y / 1024});
    body->setPosition(kStandsAt.x * sx, kStandsAt.y * sy);
    patientBody = patientLayer->addChild(std::move(body), 0);

    using S = SurgerySceneBase;
    eyeWhiteSprite = S::addSprite(patientBody, "eyeWhiteSprite", "Eye_surgery_CHAR_Eye-White-Part.png", {381, 621});
    leftEyeBallSprite = S::addSprite(patientBody, "leftEyeBallSprite", "Eye_surgery_CHAR_Left-Eye-Ball.png", {277, 621});
    rightEyeBallSprite = S::addSprite(patientBody, "rightEyeBallSprite", "Eye_surgery_CHAR_Right-Eye-Ball.png", {489, 622});
    scene.addTargetMarker(patientLayer, target, 202);
    scene.addHintSprite(target);
}

void FrontPatient::addPatientHead(const PatientLook& look) {
    using S = SurgerySceneBase;
    characterSprite = S::addSprite(patientBody, "characterSprite", patientArt(look.character, look.surgery), {390, 468});
    capSprite = S::addSprite(patientBody, "capSprite", "Eye_surgery_CHAR_Cap.png", {382, 712});
    eyeBrowSprite = S::addSprite(patientBody, "eyeBrowSprite", "Eye_surgery_CHAR_Eye-Brow.png", {382, 688});
    eyeCloseSprite = S::addSprite(patientBody, "eyeCloseSprite", patientArt(look.closedEyes, look.surgery), {383, 618});
    // Over the drawn brows and lids: the brows of the mood, the eyes that peek.
    moodCheeks = S::addSprite(patientBody, "moodCheeks", "Patient_Cheeks.png", {383, 502});
    moodBrows = S::addSprite(patientBody, "moodBrows", "Patient_Brows_Worried.png", {382, 688});
    peekEyes = S::addSprite(patientBody, "peekEyes", "Patient_Peek_Eyes.png", {383, 618});
    // The irises ride on the open eyes, in the eyes' own pixels.
    for (float x : {64.0f, 276.0f}) {
        auto iris = kel::Sprite::create("Patient_Peek_Iris.png");
        iris->setName(x < 100 ? "peekIrisLeft" : "peekIrisRight");
        iris->setPosition(x, 66);
        peekEyes->addChild(std::move(iris));
    }
}

void FrontPatient::addPatientLips(const PatientLook& look) {
    using S = SurgerySceneBase;
    lipsSprite = S::addSprite(patientBody, "lipsSprite", look.lips, {386, 454});
    if (look.face && look.face->mouth[0])
        moodMouth = S::addSprite(patientBody, "moodMouth", look.face->mouth[0], {386, 454});
    if (!scene_) return;
    std::vector<kel::Node*> irises;
    for (const auto& child : peekEyes->children()) irises.push_back(child.get());
    LifeParts life;
    life.body = patientBody;
    life.blink = peekEyes;  // closed eyes: a blink is a peek
    life.blinkSeconds = 0.7f;
    life.pupils = std::move(irises);
    life.brows = moodBrows;
    life.mouth = moodMouth;
    life.cheeks = moodCheeks;
    life.face = look.face;
    life.surgery = look.surgery;
    scene_->patientLife = PatientLife::attach(*scene_, std::move(life));
}

}  // namespace kelmora
