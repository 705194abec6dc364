#pragma once
// The surgery selection screen: eye, face and lips icons bounce in; a tap
// plays a burst and, a second later, enters that surgery.
#include <memory>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "engine/sprite.h"

namespace kelmora {

class Level_Screen : public kel::Layer {
public:
    static std::unique_ptr<kel::Scene> createScene();
    static std::unique_ptr<Level_Screen> create();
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
    // 0 none, 1 eye, 2 face, 3 lips.
    int selectedSurgery = 0;
    kel::ParticleSystem* burstParticle = nullptr;
    kel::Vec2 burstPosition;
};

}  // namespace kelmora
