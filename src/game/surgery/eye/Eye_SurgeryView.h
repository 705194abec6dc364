#pragma once
// The eye surgery, first scene: wipe with the tissue, inject with the
// syringe, mark with the pencil, lay the towel, switch the lamp on. The lamp
// leads into the close-up (Eye_SurgeryView_ZOOM).
//
// The syringe and the pencil are two-part steps: dragged onto the eye they
// rest there (their icons stay at full opacity) until the child presses them.
#include "game/surgery/front_patient.h"
#include "game/surgery/surgery_scene.h"

namespace kelmora {

class Eye_SurgeryView : public SurgeryScene<Eye_SurgeryView>, public FrontPatient {
public:
    static const SurgeryTable<Eye_SurgeryView>& table();

    void create_Character();
    void create_tool();
    void beforePutAway();

    kel::Sprite* pencilLineSprite = nullptr;
    kel::Sprite* faceTowelSprite = nullptr;
    kel::Sprite* toolProbe = nullptr;
    kel::Sprite* tissueBoxIcon = nullptr;
    kel::Sprite* syringeIcon = nullptr;
    kel::Sprite* pencilIcon = nullptr;
    kel::Sprite* towelIcon = nullptr;
    kel::Sprite* tissueInUse = nullptr;
    kel::Sprite* syringeInUse = nullptr;
    kel::Sprite* pencilInUse = nullptr;
    kel::Sprite* towelInUse = nullptr;
    kel::Sprite* lampSprite = nullptr;

    bool syringePlaced = false;
    bool pencilPlaced = false;
    bool lampArmed = false;
    unsigned loopSoundId = 0;

    // The definition's hooks.
    void showHint();
    void showHintAtTarget();
    void pressSyringe();
    void pressPencil();
    void pressLamp();
    void wipe();
    void layTowel();
};

}  // namespace kelmora
