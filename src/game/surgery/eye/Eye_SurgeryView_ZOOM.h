#pragma once
// The eye surgery, close-up: rub the medicine in with the cotton, laser the
// eye, apply the cream, cut the eyelashes with the scissors and clear them
// with the plate; then the surgery is over.
//
// The overlays on the eye (medicine, wound, cream) start invisible at
// opacity 0; the steps fade them in, and the cream step fades them all out.
#include <array>

#include "game/surgery/surgery_scene.h"

namespace kelmora {

class Eye_SurgeryView_ZOOM : public SurgeryScene<Eye_SurgeryView_ZOOM> {
public:
    static const SurgeryTable<Eye_SurgeryView_ZOOM>& table();

    void create_Character();
    void create_tool();
    // Two seconds after the cut: the eyelashes show cut and the scissors icon returns.
    void eyeLash_change();

    kel::LayerColor* patientLayer = nullptr;
    kel::Sprite* closeUpLineSprite = nullptr;
    kel::Sprite* eyeLashSprite = nullptr;
    kel::Sprite* medicineSprite = nullptr;
    kel::Sprite* injurySprite = nullptr;
    kel::Sprite* creamSprite = nullptr;
    kel::Sprite* cottonIcon = nullptr;
    kel::Sprite* laserIcon = nullptr;
    kel::Sprite* creamTubeIcon = nullptr;
    kel::Sprite* scissorsIcon = nullptr;
    kel::Sprite* plateIcon = nullptr;
    kel::Sprite* cottonInUse = nullptr;
    kel::Sprite* laserInUse = nullptr;
    kel::Sprite* laserBeamSprite = nullptr;
    kel::Sprite* creamTubeInUse = nullptr;
    kel::Sprite* scissorsInUse = nullptr;
    kel::Sprite* plateInUse = nullptr;
    std::array<kel::ParticleSystem*, 5> lashParticles{};

    RubProgress medicineRubs;
    unsigned loopSoundId = 0;

    // The definition's hooks.
    void finale();
    void showHint();
    void startSnipping();
    void aimPlateAtLashes();
    void emptyPlate();
    void hintAtLaserTarget();
    void laserEye();
    void squeezeTube();
    void applyCream();
    void scatterLashBits();
    void cutLashes();
    void clearLashes();

private:
    // The tool's pass across the eye, off to the right; the scissors leave
    // out the level fourth move.
    void sweep(kel::Sprite* tool, bool scissors);
};

}  // namespace kelmora
