#pragma once
// The lips surgery, first scene: the patient seen from the front. Wipe with
// the tissue, inject, mark the lips with the pencil, lay the towel and switch
// the lamp on; the lit lamp fades into the close-up (Lips_SurgeryView_ZOOM).
#include "game/surgery/front_patient.h"
#include "game/surgery/surgery_scene.h"

namespace kelmora {

class Lips_SurgeryView : public SurgeryScene<Lips_SurgeryView>, public FrontPatient {
public:
    static const SurgeryTable<Lips_SurgeryView>& table();

    void create_Character();
    void create_tool();
    void beforePutAway();
    // The lamp lights up, and a second later the close-up fades in.
    void light_on();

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

    // The definition's hooks. A pick-up shows the pointer and dims every icon.
    void pointOut();
    void pointAtTarget();
    void pressSyringe();
    void pressPencil();
    void pressLamp();
    void wipe();
    void layTowel();
};

}  // namespace kelmora
