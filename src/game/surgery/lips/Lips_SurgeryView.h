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
    // A wipe cut short by leaving the scene must not leave its loop playing.

    void create_Character(float);
    void create_tool(float);
    bool onTouchBegan(const kel::Touch& touch);
    void onTouchesMoved(const kel::Touch& touch);
    void onTouchesEnded(const kel::Touch& touch);
    // The lamp lights up, and a second later the close-up fades in.
    void light_on(float);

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

private:
    void pressSyringe();
    void pressPencil();
    void pressLamp();
    // Takes a tool off the panel: the icon stops pulsing and every icon dims.
    void pickUp(kel::Sprite* icon, kel::Sprite* held, kel::Vec2 at, int tool);
    // Moves the dragged sprite and the probe; true when the probe is on the target.
    bool dragTo(kel::Sprite* held, kel::Vec2 heldAt, kel::Vec2 probeAt);
    void wipe();
    void layTowel();
};

}  // namespace kelmora
