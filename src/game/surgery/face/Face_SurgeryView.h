#pragma once
// The face surgery: syringe on the cheek injuries, laser and cream on three
// dark spots, pimple remover and cotton buds on three pimples.
//
// A spot's or pimple's progress is its stage: 0 untreated, 1 after the first
// tool, 2 after the second. The scene shows it as the sprite's opacity, 255
// less the stage (and a fade-out after the second).
#include <array>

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
    std::array<kel::Sprite*, 3> laserSpots{};
    std::array<kel::Sprite*, 3> spotHints{};
    std::array<kel::Sprite*, 3> pimples{};
    std::array<int, 3> spotStages{};
    std::array<int, 3> pimpleStages{};
    kel::Sprite* toolProbe = nullptr;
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
    void startLaser();
    void pointAtLaseredSpots();
    void pointAtPimples();
    void pointAtSqueezedPimples();
    void pressParkedSyringe();
    void laserSpot();
    void creamSpot();
    void squeezePimple();
    void dabPimple();

private:
    // One tool step that treats the three spots or the three pimples, and
    // what follows once all three are treated.
    struct SpotStep {
        std::array<kel::Sprite*, 3> Face_SurgeryView::*targets;
        std::array<int, 3> Face_SurgeryView::*stages;
        int becomes;           // the stage a treated target reaches; it needs the one before
        const char* artwork;   // new image, or null to keep it
        bool fadesOut;
        const char* sound;
        kel::Sprite* Face_SurgeryView::*held;
        kel::Sprite* Face_SurgeryView::*icon;
        kel::Sprite* Face_SurgeryView::*next;  // null: the surgery is over
        bool turnsTrayPage;                     // the next tools are on the tray's second page
    };
    void playSpotStep(const SpotStep& step);
    // Applies one contact to the first matching target; true if one was hit.
    bool treatFirstTouched(const SpotStep& step);
    void flyOff(kel::Sprite* held);
    void finishStep(kel::Sprite* held, kel::Sprite* icon, kel::Sprite* next);
    // The pointers over the targets at `stage`.
    void showHintsFor(const std::array<int, 3>& stages, int stage);
    void moveHintsToPimples();
    void spotBurst(kel::Vec2 at);
};

}  // namespace kelmora
