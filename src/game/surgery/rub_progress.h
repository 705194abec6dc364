#pragma once
// The progress of a step that rubs something in (the medicine in both
// close-ups): every move in contact is one rub. The scene shows the count as
// the rubbed sprite's opacity, 5 a rub from 0; once 49 rubs have brought it
// to 245, the next contact completes the step.
namespace kelmora {

struct RubProgress {
    static constexpr int kOpacityPerRub = 5;
    static constexpr int kRubsNeeded = 49;

    int rubs = 0;

    bool complete() const { return rubs >= kRubsNeeded; }
    // Counts one rub and gives the opacity that shows it.
    int rub() { return ++rubs * kOpacityPerRub; }
};

}  // namespace kelmora
