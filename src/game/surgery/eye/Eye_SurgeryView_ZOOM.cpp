// Eye surgery, close-up: what the scene puts on screen (the overlays on the
// eye and the tools).
#include "game/surgery/eye/Eye_SurgeryView_ZOOM.h"

namespace kelmora {

const SurgeryTable<Eye_SurgeryView_ZOOM>& Eye_SurgeryView_ZOOM::table() {
    using Z = Eye_SurgeryView_ZOOM;
    static const SurgeryTable<Z> t{
        "Eye_SurgeryView_ZOOM",
        &Setting_surgery_ZOOM,
        "Eye_surgery_Zoom_I-Pad-Size.png",
        {&Z::cottonIcon, &Z::laserIcon, &Z::creamTubeIcon, &Z::scissorsIcon, &Z::plateIcon},
        &Z::cottonIcon,
        &Z::loopSoundId,
        std::nullopt,
        // Offering the next tool silences the one just used.
        true,
    };
    return t;
}

// Before anything else: the first contact of the cotton may start its sound.
void Eye_SurgeryView_ZOOM::initSceneContent() { rubSoundReady = true; }

void Eye_SurgeryView_ZOOM::create_Character(float) {
    float sx = designScaleX(), sy = designScaleY();
    auto layer = kel::LayerColor::create({0, 0, 0}, 0, {768 * sx, 1024 * sy});
    layer->setName("patientLayer");
    layer->setPosition(0, 0);
    layer->setOpacity(0);  // the fill only; the overlays keep their own opacity
    patientLayer = addChild(std::move(layer), 0);

    targetMarker = addSprite(this, "targetMarker", "CloseNormal.png", {169, 568}, 100);
    targetMarker->setVisible(false);
    closeUpLineSprite = addSprite(patientLayer, "closeUpLineSprite", "Eye_surgery_Zoom_Line.png", {403, 588});

    // Hidden until a tool other than the cotton is picked up.
    hintSprite = addHintSprite({169, 568});
    hintSprite->setVisible(false);

    eyeLashSprite = addSprite(patientLayer, "eyeLashSprite", "Eye_surgery_Zoom_Eye-Lash-1.png", {448, 527});
    medicineSprite = addSprite(patientLayer, "medicineSprite", "Eye_surgery_Zoom_Eye-Medicine-Applie.png", {403, 575});
    medicineSprite->setOpacity(0);
    injurySprite = addSprite(patientLayer, "injurySprite", "Eye_surgery_Zoom_Injurie.png", {403, 575});
    injurySprite->setOpacity(0);
    creamSprite = addSprite(patientLayer, "creamSprite", "Eye_surgery_Zoom_Tube-Applie.png", {403, 575});
    creamSprite->setOpacity(0);
}

void Eye_SurgeryView_ZOOM::create_tool(float) {
    makeToolPanel();
    const kel::Vec2 waiting{1200, 481};
    // The cotton icon alone stands at a plain design point; the others add
    // an unscaled x to the scaled 768.

    toolProbe = addSprite(this, "toolProbe", "CloseNormal.png", waiting, 202);
    toolProbe->setVisible(false);
    cottonIcon = addSprite(toolPanel, "cottonIcon", "Eye_surgery_Zoom_Cotton-Use.png", {868, 230});
    cottonInUse = addSprite(patientLayer, "cottonInUse", "Eye_surgery_Zoom_Cotton-Use.png", waiting, 100);
    laserIcon = addToolIcon("laserIcon", "Eye_surgery_Zoom_Laser-Tool_Penal.png", 768, 250);
    laserInUse = addSprite(patientLayer, "laserInUse", "Eye_surgery_Zoom_Laser-Tool_Use.png", waiting, 100);
    // The beam rides on the laser, placed in the laser's own coordinates.
    laserBeamSprite = addSprite(laserInUse, "laserBeamSprite", "Eye_surgery_Zoom_Laser-Light.png", {20, 960});
    creamTubeIcon = addToolIcon("creamTubeIcon", "Eye_surgery_Zoom_Cream-TUbe.png", 768, 380);
    creamTubeInUse = addSprite(patientLayer, "creamTubeInUse", "Eye_surgery_Zoom_Cream-Tube-Use.png", waiting, 100);
    scissorsIcon = addToolIcon("scissorsIcon", "Eye_surgery_Zoom_Scissor-Penal.png", 768, 500);
    scissorsInUse = addSprite(patientLayer, "scissorsInUse", "Eye_surgery_Zoom_Scissor_1.png", waiting);
    // Opens and closes for the whole scene, also while it waits off screen.
    scissorsInUse->runAction(kel::repeatForever(
        kel::animate({"Eye_surgery_Zoom_Scissor_1.png", "Eye_surgery_Zoom_Scissor_2.png"}, 0.2)));
    plateIcon = addToolIcon("plateIcon", "Eye_surgery_Zoom_Plate-Penal.png", 768, 650);
    plateInUse = addSprite(patientLayer, "plateInUse", "Eye_surgery_Zoom_Eye-Lash-3.png", waiting);
}

}  // namespace kelmora
