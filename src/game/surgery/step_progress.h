#pragma once
// The progress records of the steps the frame plays over many moves: a rub
// step counts its rubs, a spot step keeps each spot's stage. The sprites
// show them (the rubbed sprite's opacity, a spot's opacity and artwork); the
// logic reads these records, never the sprites.
#include <array>
#include <cstddef>

namespace kel {
class Sprite;
}

namespace kelmora {

// Every move in contact with the rubbed sprite is one rub.
struct RubProgress {
    int rubs = 0;
    // The rubbing loop plays: started by the first rub, stopped when the
    // tool leaves (or, in some scenes, lifts off the target).
    bool looping = false;
};

// How many spots one spot step treats.
constexpr std::size_t kSpotCount = 3;
using SpotSprites = std::array<kel::Sprite*, kSpotCount>;

// Each spot's stage: 0 untreated, then the stage of the last tool that
// treated it. A tool treats only the spots the tool before it left.
struct SpotProgress {
    std::array<int, kSpotCount> stages{};

    bool allReached(int stage) const {
        for (int s : stages)
            if (s < stage) return false;
        return true;
    }
};

}  // namespace kelmora
