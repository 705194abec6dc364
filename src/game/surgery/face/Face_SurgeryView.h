#pragma once
// The face surgery: syringe on the cheek injuries, laser and cream on three
// dark spots, pimple remover and cotton buds on three pimples.
//
// A spot's or pimple's progress is its stage: 0 untreated, 1 after the first
// tool, 2 after the second (spotProgress, pimpleProgress). The frame plays
// those four steps from the table and shows a stage as the sprite's opacity,
// 255 less the stage (and a fade-out after the second).
#include "game/surgery/front_patient.h"
#include "game/surgery/surgery_scene.h"

namespace kelmora {

class Face_SurgeryView : public SurgeryScene<Face_SurgeryView>, public FrontPatient {
public:
    static const SurgeryTable<Face_SurgeryView>& table();

    void create_Character();
    void create_tool();
    void beforePutAway();

    kel::Sprite* leftInjurySprite = nullptr;
    kel::Sprite* rightInjurySprite = nullptr;
    SpotSprites laserSpots{};
    // One pointer per spot, moved to the pimples for the pimple tools.
    SpotSprites spotHints{};
    SpotSprites pimples{};
    SpotProgress spotProgress;
    SpotProgress pimpleProgress;
    kel::Sprite* syringeIcon = nullptr;
    kel::Sprite* laserIcon = nullptr;
    kel::Sprite* creamIcon = nullptr;
    kel::Sprite* pimpleRemoverIcon = nullptr;
    kel::Sprite* budsIcon = nullptr;
    kel::Sprite* syringeInUse = nullptr;
    kel::Sprite* laserInUse = nullptr;
    kel::Sprite* creamInUse = nullptr;
    kel::Sprite* pimpleRemoverInUse = nullptr;
    kel::Sprite* budInUse = nullptr;
    kel::Sprite* laserBeam = nullptr;

    bool syringePlaced = false;
    unsigned laserSoundId = 0;

    // The definition's hooks.
    void finale();
    void showHint();
    void pressParkedSyringe();
};

}  // namespace kelmora
