#pragma once
// The surgery selection screen: one icon per surgery bounces in; a tap
// plays a burst and, a second later, enters that surgery.
#include <memory>
#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "game/core/navigation.h"

namespace kelmora {

class Level_Screen;

// One surgery on the selection screen: its icon, where the icon comes from
// and where it rests (design points), how long its bounce takes, the
// surgery scene it opens and through which transition (over 1 s).
struct SurgeryChoice {
    const char* iconName;
    const char* artwork;
    kel::Vec2 start;
    kel::Vec2 rest;
    float slideSeconds;
    Screen opens;
    kel::Transition transition;
    // The member the game names this icon by (null: none).
    kel::Sprite* Level_Screen::*field;
    // The surgery's name for its patients and their stickers (game/core/visits.h).
    const char* surgery;
};

class Level_Screen : public kel::Layer {
public:
    static std::unique_ptr<kel::Scene> createScene();
    static std::unique_ptr<Level_Screen> create();
    // The surgeries in the order their icons are built and tested for a touch.
    static const std::vector<SurgeryChoice>& surgeries();
    // The screens the selection leads to: every surgery and the title.
    static std::vector<Screen> screensNamed();
    bool init() override;

    void partice();
    void GoTo_PlayArea();
    bool onTouchBegan(const kel::Touch& touch);
    void onTouchesEnded(const kel::Touch& touch);
    void onKeyReleased(int keyCode) override;

    kel::Sprite* backgroundSprite = nullptr;
    kel::Sprite* eyeSurgeryIcon = nullptr;
    kel::Sprite* faceSurgeryIcon = nullptr;
    kel::Sprite* lipsSurgeryIcon = nullptr;
    kel::Sprite* homeButton = nullptr;
    kel::Sprite* stickerBookButton = nullptr;
    // Every surgery's icon, in the order of surgeries().
    std::vector<kel::Sprite*> surgeryIcons;
    // The surgery chosen last: its place in surgeries() plus one (0 none;
    // 1 eye, 2 face, 3 lips).
    int selectedSurgery = 0;
    kel::ParticleSystem* burstParticle = nullptr;
    kel::Vec2 burstPosition;
};

}  // namespace kelmora
