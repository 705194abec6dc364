#pragma once
// The front view of the eye and lips surgeries: the same five steps on the
// patient seen from the front (wipe with the tissue, inject with the syringe,
// mark with the pencil, lay the towel, switch the lamp on), and the lit lamp
// leads into the close-up. A scene class D derives from
// FrontViewProcedure<D>, builds its own patient (create_Character) and gives
// what differs as data (FrontViewSteps): where the syringe and the pencil
// rest, the pencil's path, the lamp's swing, the pauses. The five steps
// are the table's rows (frontViewTools), in the order they are played.
#include <optional>
#include <vector>

#include "game/surgery/front_patient.h"
#include "game/surgery/surgery_scene.h"

namespace kelmora {

// One leg of a tool's path: a move to a design point, or by a design vector.
struct PathLeg {
    enum Kind { To, By };
    Kind kind;
    float seconds;
    float x, y;
};

struct FrontViewSteps {
    // Where the syringe and the pencil rest until pressed, and where the
    // pointer then shows; how the pencil follows the finger.
    Offset syringeRestAt{}, syringePointAt{};
    Offset pencilHeldOffset{}, pencilProbeOffset{}, pencilRestAt{}, pencilPointAt{};
    bool pencilFlippedY = false;
    // How long input stays off after the syringe's press.
    float syringeInputPause = 1.2f;
    // The pencil's marking: its path off the patient, whether it hums on the
    // way, and whether input stays off until it has left (otherwise 1.2 s).
    std::vector<PathLeg> pencilPath;
    bool pencilHums = false;
    bool pencilHoldsInput = false;
    // The lamp's press: where it swings to (none: it stays put), how long
    // before it lights (0: at once) and before the burst, and whether input
    // stays off until the fade into the close-up ends (otherwise 1.2 s).
    std::optional<Offset> lampSwingTo{};
    float lampLightsAfter = 0;
    float lampBurstAfter = 0;
    bool lampHoldsInput = false;
};

template <class D>
class FrontViewProcedure : public SurgeryScene<D>, public FrontPatient {
public:
    void create_tool();
    void beforePutAway() { this->hintSprite->setVisible(false); }
    // The lamp lights up, and a second later the close-up fades in.
    void light_on();

    kel::Sprite* pencilLineSprite = nullptr;
    kel::Sprite* faceTowelSprite = nullptr;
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

protected:
    // The four tools in tray order, then the lamp, pressed where it hangs.
    static std::vector<ToolStep<D>> frontViewTools(const FrontViewSteps& v);

private:
    static kel::Vec2 design(float x, float y) { return {x * designScaleX(), y * designScaleY()}; }
    static const FrontViewSteps& steps() { return D::frontView(); }
};

template <class D>
std::vector<ToolStep<D>> FrontViewProcedure<D>::frontViewTools(const FrontViewSteps& v) {
    // The next tool comes once the one used has left the patient.
    return {
        // Wiped on the patient: the tissue rubs and leaves.
        {.icon = &D::tissueBoxIcon,
         .held = &D::tissueInUse,
         .afterPickUp = &D::showHint,
         .onContact = &D::wipe,
         .end = {.offerWhenToolLeaves = true, .burst = burstAfter(2.5f)},
         .reaction = {ReactFace::Giggle, ReactMove::Wiggle, "patient_tickles.mp3"}},
        {.icon = &D::syringeIcon,
         .held = &D::syringeInUse,
         .heldOffset = {120, -20},
         .probeOffset = {270, -50},
         .kind = StepKind::RestThenPress,
         .rest = {.placed = &D::syringePlaced, .at = v.syringeRestAt, .pointAt = v.syringePointAt, .press = &D::pressSyringe},
         .afterPickUp = &D::showHint,
         .end = {.inputPause = v.syringeInputPause, .offerWhenToolLeaves = true, .burst = burstAfter(1.2f)},
         .reaction = {ReactFace::Wince, ReactMove::Flinch}},
        // Input held off for the pencil's path comes back when it has left.
        {.icon = &D::pencilIcon,
         .held = &D::pencilInUse,
         .heldOffset = v.pencilHeldOffset,
         .probeOffset = v.pencilProbeOffset,
         .kind = StepKind::RestThenPress,
         .rest = {.placed = &D::pencilPlaced, .at = v.pencilRestAt, .pointAt = v.pencilPointAt, .press = &D::pressPencil},
         .afterPickUp = &D::showHintAtTarget,
         .end = {.holdsInput = v.pencilHoldsInput, .offerWhenToolLeaves = true, .burst = burstAfter(1.2f)},
         .reaction = {ReactFace::Oh, ReactMove::Nod}},
        // The towel points the way to the lamp, with no burst of its own.
        {.icon = &D::towelIcon,
         .held = &D::towelInUse,
         .heldOffset = {20, 50},
         .probeOffset = {20, 50},
         .afterPickUp = &D::showHintAtTarget,
         .onContact = &D::layTowel,
         .end = {.hidesPointer = false},
         .reaction = {ReactFace::Smile, ReactMove::Nod, "patient_better.mp3"}},
        // The lamp, armed by the towel: its press leads into the close-up.
        // It stays lit at full opacity; held off, input comes back with the
        // close-up.
        {.icon = &D::lampSprite,
         .kind = StepKind::PressInPlace,
         .press = {.armed = &D::lampArmed, .press = &D::pressLamp},
         .end = {.follows = Follows::CloseUp,
                 .holdsInput = v.lampHoldsInput,
                 .dimsTray = false,
                 .burst = burstAfter(v.lampBurstAfter)},
         // The lamp's light makes the patient squint.
         .reaction = {ReactFace::Squint, ReactMove::Flinch}},
    };
}

template <class D>
void FrontViewProcedure<D>::create_tool() {
    this->makeToolPanel();
    const kel::Vec2 waiting{this->offStageX(), 481};
    // Icons stand on the strip's first page: the scaled 768 plus an unscaled x.
    this->addToolProbe(patientLayer, waiting);
    tissueBoxIcon = this->addToolIcon("tissueBoxIcon", "Eye_surgery_Tissue-Box-Penal.png", 768, 133);
    tissueInUse = this->addSprite(patientLayer, "tissueInUse", "Eye_surgery_Tissue-use.png", waiting);
    syringeIcon = this->addToolIcon("syringeIcon", "Eye_surgery_Syring_Penal.png", 768, 300);
    // On the scene layer, not the patient: drawn over the patient, under the bottom panel.
    syringeInUse = this->addSprite(this, "syringeInUse", "Eye_surgery_Syring-1_Use.png", waiting);
    pencilIcon = this->addToolIcon("pencilIcon", "Eye_surgery_Pencil-Penal.png", 768, 450);
    pencilInUse = this->addSprite(patientLayer, "pencilInUse", "Eye_surgery_Pencil-use.png", waiting);
    if (steps().pencilFlippedY) pencilInUse->setFlippedY(true);
    towelIcon = this->addToolIcon("towelIcon", "Eye_surgery_Towel-Penal.png", 768, 620);
    towelInUse = this->addSprite(patientLayer, "towelInUse", "Eye_surgery_Towel-Penal.png", waiting);
    lampSprite = this->addSprite(patientLayer, "lampSprite", "Eye_surgery_Light-Off.png", {678, 838});
}

// --- picking a tool up: the pointer shows the way ----------------------------

template <class D>
void FrontViewProcedure<D>::showHint() {
    this->hintSprite->setVisible(true);
}

template <class D>
void FrontViewProcedure<D>::showHintAtTarget() {
    this->hintSprite->setPosition(this->targetMarker->position());
    showHint();
}

// --- presses: the resting syringe and pencil, the lamp -----------------------

template <class D>
void FrontViewProcedure<D>::pressSyringe() {
    this->runInjection(syringeInUse, [this] { this->toolHasLeft(); });
}

template <class D>
void FrontViewProcedure<D>::pressPencil() {
    const FrontViewSteps& v = steps();
    pencilLineSprite->runAction(kel::fadeIn(1.0));
    if (v.pencilHums) this->playToolLoop(loopSoundId, "laser gun.mp3");
    std::vector<kel::ActionPtr> path;
    for (const PathLeg& leg : v.pencilPath)
        // A leg to the parking place goes past a wide screen's right edge too.
        path.push_back(leg.kind == PathLeg::To
                           ? kel::moveTo(leg.seconds, design(leg.x >= this->kOffStageX ? this->offStageX(leg.x) : leg.x, leg.y))
                                               : kel::moveBy(leg.seconds, design(leg.x, leg.y)));
    if (v.pencilHums) path.push_back(kel::call([this] { this->stop_sound(); }));
    path.push_back(kel::call([this] { this->toolHasLeft(); }));
    pencilInUse->runAction(kel::sequenceOf(std::move(path)));
}

template <class D>
void FrontViewProcedure<D>::pressLamp() {
    const FrontViewSteps& v = steps();
    lampSprite->stopAllActions();
    if (v.lampSwingTo) lampSprite->runAction(kel::moveTo(0.5, v.lampSwingTo->scaled()));
    if (v.lampLightsAfter > 0)
        this->scheduleOnce(&FrontViewProcedure::light_on, v.lampLightsAfter);
    else
        light_on();
}

template <class D>
void FrontViewProcedure<D>::light_on() {
    lampSprite->setTexture("Eye_surgery_Light-On.png");
    this->scheduleOnce(&SurgeryScene<D>::GoTo_Zoom, 1.0f);
}

// --- contacts: the tissue wipes, the towel lies down -------------------------

template <class D>
void FrontViewProcedure<D>::wipe() {
    tissueInUse->setPosition(this->hintSprite->position());
    // Four strokes over the patient, then off to the right; the wiping sound ends with them.
    this->playToolLoop(loopSoundId, "towel_playing.mp3");
    kel::Vec2 rub = design(30, 0);
    tissueInUse->runAction(kel::sequence(kel::moveBy(0.5, rub), kel::moveBy(0.5, rub * -1.0f), kel::moveBy(0.5, rub),
                                         kel::moveBy(0.5, rub * -1.0f), kel::moveBy(0.5, design(1200, 0)),
                                         kel::call([this] { this->stop_sound(); }),
                                         kel::call([this] { this->toolHasLeft(); })));
}

// The towel arms the lamp; the pointer moves on to it.
template <class D>
void FrontViewProcedure<D>::layTowel() {
    lampArmed = true;
    faceTowelSprite->setVisible(true);
    towelInUse->setPosition(design(this->offStageX(), 473));
    this->hintSprite->setPosition(lampSprite->position());
}

}  // namespace kelmora
