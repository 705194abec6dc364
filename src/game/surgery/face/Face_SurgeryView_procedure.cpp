// Face surgery: the scene's own part of its steps (the spot steps are the
// frame's, played from the table).
#include "game/surgery/face/Face_SurgeryView.h"
#include "game/surgery/finale.h"

namespace kelmora {

// --- picking a tool up: the pointer shows the way ----------------------------

void Face_SurgeryView::showHint() { hintSprite->setVisible(true); }

// --- the press of the syringe resting on the cheek ---------------------------

// The injuries shrink away as the syringe empties.
void Face_SurgeryView::pressParkedSyringe() {
    runInjection(syringeInUse, [this] { toolHasLeft(); });
    leftInjurySprite->runAction(kel::scaleTo(1.5, 0));
    rightInjurySprite->runAction(kel::scaleTo(1.5, 0));
}

// The patient, seen whole, bounces and opens the eyes.
void Face_SurgeryView::finale() { playFinale(*this, kFaceFinale, {patientLayer, eyeCloseSprite}); }

// --- a release: the pointer hides and the laser falls silent -----------------

void Face_SurgeryView::beforePutAway() {
    hintSprite->setVisible(false);
    stop_sound();
}

}  // namespace kelmora
