#pragma once
// The held tool of a surgery scene: one state machine for every scene.
//
//   Idle      nothing offered yet (the tray still slides in)
//   Offered   an icon pulses at full opacity and waits for the finger
//   Held      the finger drags a tool; selectedTool() names it (1, 2, ...)
//   Applying  the tool met its target and the scene plays the step, or the
//             tool rests on the patient until it is pressed
//   Done      the surgery's last step is over
//
// Events: offer (an icon becomes the offered tool), withdraw (an icon is
// dimmed), pickUp (refused once the surgery is over), apply (contact with the target), stepDone (the step's work
// is over: at the contact, the press of a resting tool, the last spot or
// rub), release (the touch ended or was cancelled: both put the held tool
// away and offer it again), finish.
// Listeners hear every change as a ToolEvent, so features can follow the
// session without a branch in the scenes.
//
// The session is the record of which icons may be picked up; the icons'
// opacity (255 offered, 150 dimmed) is how the scene shows it.
#include <functional>
#include <vector>

namespace kel {
class Sprite;
}

namespace kelmora {

enum class ToolPhase { Idle, Offered, Held, Applying, Done };

// selectedTool while no tool is held, in every scene.
constexpr int kNoTool = 100;

struct ToolEvent {
    enum Kind { Offered, PickedUp, PutAway, Applied, StepDone, Finished };
    Kind kind;
    int tool = 0;                  // PickedUp, PutAway, Applied: the tool's number; StepDone: the last one held
    kel::Sprite* icon = nullptr;   // Offered: the icon now offered
};

class ToolSession {
public:
    ToolPhase phase() const { return phase_; }
    // The scene's selectedTool: 0 at the start, the tool picked up last
    // while it is held, kNoTool once it is not.
    int selectedTool() const { return selected_; }
    // The tool the finger holds, or 0.
    int held() const { return phase_ == ToolPhase::Held ? selected_ : 0; }

    void offer(kel::Sprite* icon);
    void withdraw(const kel::Sprite* icon);
    bool isOffered(const kel::Sprite* icon) const;
    // False, and nothing changes, once the surgery is over: a tool still
    // offered then (by a motion that ends late) is not taken.
    bool pickUp(int tool);
    // The held tool met its target: the finger no longer holds it.
    void apply();
    void stepDone();
    // The contact that completes the step at once.
    void completeStep() {
        apply();
        stepDone();
    }
    // The touch ended or was cancelled: no tool is held any more. Returns
    // the tool that was held (0: none), which the scene puts away and offers again.
    int release();
    void finish();

    void listen(std::function<void(const ToolEvent&)> listener) { listeners_.push_back(std::move(listener)); }

private:
    void tell(const ToolEvent& event);

    int selected_ = 0;
    int lastHeld_ = 0;
    ToolPhase phase_ = ToolPhase::Idle;
    std::vector<const kel::Sprite*> offered_;
    std::vector<std::function<void(const ToolEvent&)>> listeners_;
};

}  // namespace kelmora
