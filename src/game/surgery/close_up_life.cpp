/*
 * Builds the moving face of a close-up from a small table of artwork and positions. Each look
 * pairs a FaceArt with the design points where its parts stand; bringCloseUpToLife turns the parts
 * a look names into sprites under one node, gathers them in a LifeParts and hands that to
 * PatientLife, which the scene keeps. A part without artwork is skipped, so the eye look yields
 * brows, cheeks and a flutter, and the lips look yields cheeks and a mouth.
 */
#include "game/surgery/close_up_life.h"

#include <memory>

#include "engine/node.h"
#include "engine/sprite.h"
#include "game/surgery/surgery_scene.h"

namespace kelmora {

namespace {
const FaceArt kEyeCloseUpFace{
    .brows = {"CloseUp_Eye_Brow_Worried.png", "CloseUp_Eye_Brow_Calm.png", "CloseUp_Eye_Brow_Happy.png",
              "CloseUp_Eye_Brow_Delighted.png"},
    .squintBrows = "CloseUp_Eye_Brow_Squint.png",
    .ohBrows = "CloseUp_Eye_Brow_Oh.png",
};
// The lips are what the close-up treats: the smile lines beside them come
// once the patient is happier, and with a giggle.
const FaceArt kLipsCloseUpFace{
    .mouth = {nullptr, nullptr, "CloseUp_Lips_Dimples.png", "CloseUp_Lips_Dimples.png"},
    .mouthGiggle = "CloseUp_Lips_Dimples.png",
};
}  // namespace

const CloseUpLook kEyeCloseUp{.face = &kEyeCloseUpFace,
                              .surgery = "eye",
                              .browsAt = {390, 827},
                              .cheeks = "CloseUp_Eye_Cheeks.png",
                              .cheeksAt = {400, 339.5f},
                              .flutter = "CloseUp_Eye_Flutter.png",
                              .flutterAt = {404, 614.5f}};
const CloseUpLook kLipsCloseUp{.face = &kLipsCloseUpFace,
                               .surgery = "lips",
                               .cheeks = "CloseUp_Lips_Cheeks.png",
                               .cheeksAt = {384, 552},
                               .mouthAt = {384, 489.5f}};

void bringCloseUpToLife(SurgerySceneBase& scene, kel::Node* layer, const CloseUpLook& look) {
    float sx = designScaleX(), sy = designScaleY();
    // Breathes about the middle of the frame: a close-up is all face.
    auto node = std::make_unique<kel::Node>();
    node->setName("closeUpFace");
    node->setContentSize({768 * sx, 1024 * sy});
    node->setPosition(384 * sx, 512 * sy);
    // Ownership passes to the layer here; the raw pointer that comes back is what the parts below
    // hang on.
    kel::Node* face = layer->addChild(std::move(node), -1);

    LifeParts life;
    life.body = face;
    life.breath = 0.008f;
    life.sway = 0;
    life.face = look.face;
    life.surgery = look.surgery;
    if (look.cheeks) life.cheeks = addDesignSprite(face, "closeUpCheeks", look.cheeks, look.cheeksAt);
    if (look.face->brows[0]) life.brows = addDesignSprite(face, "closeUpBrows", look.face->brows[0], look.browsAt);
    // The last stage is tested, not the first as for the brows: the lips have no mouth art in
    // their first two stages, so testing entry 0 would leave the smile lines out.
    if (look.face->mouth[kMoodStages - 1])
        life.mouth = addDesignSprite(face, "closeUpMouth", look.face->mouth[kMoodStages - 1], look.mouthAt);
    if (look.flutter) {
        life.blink = addDesignSprite(face, "closeUpFlutter", look.flutter, look.flutterAt);
        life.blinkSeconds = 0.18f;
    }
    scene.patientLife = PatientLife::attach(scene, std::move(life));
}

}  // namespace kelmora
