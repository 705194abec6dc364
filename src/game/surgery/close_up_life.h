#pragma once
// The patient of a close-up, alive: the close-ups show one part of the face,
// so the life there is that part's own. The eye close-up's brow follows the
// mood and the reactions (raised at the cold cream, drawn down at the laser's
// light) and the closed lid squeezes now and then as a closed eye blinks; the
// lips close-up's cheeks grow rosier in the mirror and smile lines come. The
// parts stand in a node of their own on the scene's patient layer, which
// breathes; nothing the tools touch moves with it.
#include "engine/geometry.h"
#include "game/core/patient_life.h"

namespace kel {
class Node;
}

namespace kelmora {

class SurgerySceneBase;

struct CloseUpLook {
    const FaceArt* face;
    const char* surgery;   // whose visit brings the patient (game/core/visits.h)
    kel::Vec2 browsAt{};   // where the face's brows stand (design point), if it has any
    const char* cheeks = nullptr;
    kel::Vec2 cheeksAt{};
    const char* flutter = nullptr;  // the closed lid's squeeze (null: no eye in sight)
    kel::Vec2 flutterAt{};
    kel::Vec2 mouthAt{};   // where the face's mouth art stands, if it has any
};
extern const CloseUpLook kEyeCloseUp;
extern const CloseUpLook kLipsCloseUp;

// Adds the close-up's living parts to `layer` (under everything on it) and
// gives the scene its patient life.
void bringCloseUpToLife(SurgerySceneBase& scene, kel::Node* layer, const CloseUpLook& look);

}  // namespace kelmora
