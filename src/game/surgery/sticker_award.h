#pragma once
// The sticker a patient leaves at the end of a surgery: once the finale has
// played, the patient's sticker pops up over the scene with a sparkle, then
// flies into the sticker book button, which appears in the top corner under
// the settings button; there it is kept in the book. A tap on the button
// opens the book on that surgery's page.
#include "engine/node.h"

namespace kelmora {

// Starts the award on the scene's layer `after` seconds from now, for the
// patient of the visit under way to `surgery` (game/core/visits.h).
void awardSticker(kel::Node& layer, const char* surgery, float after);

// When, after the award starts, the sticker reaches the book.
struct StickerAwardTimes {
    static constexpr float pop = 0.4f;    // pops up to its full size
    static constexpr float hold = 0.9f;   // stays to be seen
    static constexpr float fly = 0.7f;    // flies into the book
};

}  // namespace kelmora
