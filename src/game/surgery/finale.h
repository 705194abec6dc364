#pragma once
// The patient's happy moment at the end of a surgery: confetti, the whole
// happy patient dancing in the upper screen for several seconds (hops, a
// sway, twinkling sparkles), a small card above the tray that shows the
// patient as they came in and as they leave, a short fanfare and the
// patient's "Thank you!". A close-up, which shows one feature, brings the
// whole patient in over it.
//
// It only adds to the ending: the scene opens its settings panel and plays
// its last celebration exactly as before, and everything the finale plays or
// throws comes after those, once the star ring has opened and the praise word
// has been said.
#include "engine/node.h"
#include "engine/sprite.h"
#include "game/surgery/front_patient.h"

namespace kelmora {

// The two portraits of a patient's before/after card.
struct FinaleLook {
    const char* before;  // as they came in: the problem the surgery treats
    const char* after;   // as they leave: treated, eyes open, smiling
    // Where a close-up shows one feature, the treated feature as it looks
    // in its happy moment (the eye wide open, the lips smiling), faded in
    // over the scene's own at `joyAt` (a design point of the patient layer)
    // with a little bounce. Null where the patient is seen whole.
    const char* joy = nullptr;
    kel::Vec2 joyAt{};
    // The surgery's name for its patients and stickers (game/core/visits.h).
    const char* surgery = nullptr;
    // Who dances in a close-up's finale (null: the scene's own patient).
    const PatientLook* patient = nullptr;
};

extern const FinaleLook kEyeFinale;
extern const FinaleLook kFaceFinale;
extern const FinaleLook kLipsFinale;

// When each part of the finale starts, in seconds after playFinale.
struct FinaleTimes {
    static constexpr float card = 0.5f;      // confetti and the card, after the star ring has opened
    static constexpr float fanfare = 1.0f;   // after the praise word
    static constexpr float thanks = 2.6f;    // after the fanfare
    static constexpr float dance = 6.5f;     // how long the patient dances, from the card on
    static constexpr float sticker = card + dance;  // the patient's sticker, once the dance is over
};

// What of the scene takes part. Where the patient is seen whole (the face
// surgery), `patient` is given a small bounce and `replaced` (the closed
// eyes) is hidden, so the patient opens the eyes. A close-up passes the
// layer its feature is drawn on as `feature`, which the look's joy image is
// added to, and the feature's sprite as `replaced`, hidden once the joy
// image covers it.
struct FinaleCast {
    kel::Node* patient = nullptr;
    kel::Sprite* replaced = nullptr;
    kel::Node* feature = nullptr;
    // Seconds until the scene's panel opens, when it opens after the last
    // step rather than with it (the lips close-up); the finale follows it.
    float panelOpensIn = 0;
    // Where the patient is seen whole, their life, which dances.
    PatientLife* life = nullptr;
};

// Starts the finale on the scene's layer.
void playFinale(kel::Node& layer, const FinaleLook& look, FinaleCast cast = {});

}  // namespace kelmora
