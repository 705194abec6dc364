#pragma once
// The patient of the eye, face and lips scenes, seen from the front: the
// same figure in the same draw order in all three, built here once. A scene
// class inherits the fields and calls the two builders from its
// create_Character, adding its own parts (injuries, lines, towel) around them.
#include "engine/layer.h"
#include "engine/sprite.h"

namespace kelmora {

class SurgerySceneBase;

// What tells the three patients apart: each has their own hair, and shows
// what their surgery will treat (the eye patient's puffy, drooping lids; the
// lips patient's pale, cracked lips).
struct PatientLook {
    const char* character;   // body, face and hair
    const char* closedEyes;  // the closed lids
    const char* lips;
    const char* surgery;     // whose visits bring the patients (game/core/visits.h)
};
extern const PatientLook kEyePatient;
extern const PatientLook kFacePatient;
extern const PatientLook kLipsPatient;

struct FrontPatient {
    kel::LayerColor* patientLayer = nullptr;
    kel::Sprite* eyeWhiteSprite = nullptr;
    kel::Sprite* leftEyeBallSprite = nullptr;
    kel::Sprite* rightEyeBallSprite = nullptr;
    kel::Sprite* characterSprite = nullptr;
    kel::Sprite* capSprite = nullptr;
    kel::Sprite* eyeBrowSprite = nullptr;
    kel::Sprite* eyeCloseSprite = nullptr;
    kel::Sprite* lipsSprite = nullptr;

    // The patient layer, the eyes (drawn behind the body, which has eye
    // holes), and the scene's invisible target marker at `target` and its
    // pointer over it.
    void addPatientLayerEyesAndTarget(SurgerySceneBase& scene, kel::Vec2 target);
    // The body, cap, brows and closed lids (the patient keeps the eyes closed).
    void addPatientHead(const PatientLook& look);
    void addPatientLips(const PatientLook& look);
};

}  // namespace kelmora
