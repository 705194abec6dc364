#pragma once
// The patient of the eye, face and lips scenes, seen from the front: the
// same figure in the same draw order in all three, built here once. A scene
// class inherits the fields and calls the two builders from its
// create_Character, adding its own parts (injuries, lines, towel) around them.
//
// The figure stands in patientBody, a node of the patient layer that
// breathes and sways with the patient's life; the tools, the target and the
// scene's own marks stay on the layer itself, so no touch lands elsewhere
// for the patient's breathing.
#include "engine/layer.h"
#include "engine/sprite.h"
#include "game/core/patient_life.h"

namespace kelmora {

class SurgerySceneBase;

// What tells the three patients apart: each has their own hair, and shows
// what their surgery will treat (the eye patient's puffy, drooping lids; the
// lips patient's pale, cracked lips). Swapping these swaps the patient.
struct PatientLook {
    const char* character;   // body, face and hair
    const char* closedEyes;  // the closed lids
    const char* lips;
    const char* surgery;     // whose visits bring the patients (game/core/visits.h)
    // The face that follows the mood (brows; and the mouth, unless the lips
    // are what the surgery treats).
    const FaceArt* face = &kFrontFace;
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
    // The living patient's own parts, over the figure.
    kel::Node* patientBody = nullptr;
    kel::Sprite* peekEyes = nullptr;  // the closed eyes peek open now and then
    kel::Sprite* moodBrows = nullptr;
    kel::Sprite* moodMouth = nullptr;
    kel::Sprite* moodCheeks = nullptr;

    // The patient layer, the eyes (drawn behind the body, which has eye
    // holes), and the scene's invisible target marker at `target` and its
    // pointer over it.
    void addPatientLayerEyesAndTarget(SurgerySceneBase& scene, kel::Vec2 target);
    // The body, cap, brows and closed lids (the patient keeps the eyes closed).
    void addPatientHead(const PatientLook& look);
    // The lips, and the life that makes the patient breathe, peek and smile.
    void addPatientLips(const PatientLook& look);

private:
    SurgerySceneBase* scene_ = nullptr;
};

}  // namespace kelmora
