#pragma once
// The lips surgery, close-up: rub the medicine in with the cotton, cut with
// the knife, inject (the lips change shape) and sew four stitches; then the
// surgery is over.
#include "game/surgery/surgery_scene.h"

namespace kelmora {

class Lips_SurgeryView_ZOOM : public SurgeryScene<Lips_SurgeryView_ZOOM> {
public:
    static const SurgeryTable<Lips_SurgeryView_ZOOM>& table();
    // Frame hooks: the start values, and the close-up character drawn
    // under the background.
    void initSceneContent();
    void beforeBackground();

    void create_Character();
    void create_tool();
    // The lips swell in two stages during the injection; the wound moves down with them.
    void Lips_change();
    void Lips_change1();
    // Shows the wound with n stitches.
    void Lips_Stitch(int n);

    kel::Sprite* closeUpCharacterSprite = nullptr;
    kel::LayerColor* lipsLayer = nullptr;
    kel::Sprite* lipsSprite = nullptr;
    kel::Sprite* pencilLineSprite = nullptr;
    kel::Sprite* medicineSprite = nullptr;
    kel::Sprite* cutsSprite = nullptr;
    kel::Sprite* cottonIcon = nullptr;
    kel::Sprite* knifeIcon = nullptr;
    kel::Sprite* syringeIcon = nullptr;
    kel::Sprite* threadIcon = nullptr;
    kel::Sprite* cottonInUse = nullptr;
    kel::Sprite* knifeInUse = nullptr;
    kel::Sprite* syringeInUse = nullptr;
    kel::Sprite* needleInUse = nullptr;

    int stitchCount = 0;
    RubProgress medicineRubs;
    unsigned rubSoundId = 0;
    bool knifePlaced = false;
    bool syringePlaced = false;
    bool needlePlaced = false;

    // The definition's hooks.
    void finale();
    void showHint();
    void pointAtTarget();
    void aimAtLips();
    void aimAtWound();
    void aimAtStitches();
    void pressKnife();
    void pressSyringe();
    void sewStitch();
    void pointAtNeedle();
};

}  // namespace kelmora
