#pragma once
// A patient who is alive: a slow breath and a small sway of the whole
// figure, blinks at uneven intervals, eyes that look at the tool the child
// holds, a face that follows the patient's mood, short reactions to the
// tools and, at the end, a happy dance.
//
// It moves only what it is given: a body node (scaled and turned about its
// anchor, so put the anchor where the patient stands) and the patient's new
// face parts. Nothing of it plays a sound but a reaction's line, and its
// blinks draw from their own random stream, so no trace event moves.
#include <optional>
#include <vector>

#include "engine/node.h"

namespace kel {
class Sprite;
}

namespace kelmora {

// From the first tool to the last step: the patient grows less afraid.
enum class Mood { Worried = 0, Calmer = 1, Happier = 2, Delighted = 3 };
constexpr int kMoodStages = 4;

// What the patient does when a tool works on them.
enum class ReactFace { None, Squint, Oh, Giggle, Wince, Smile };
enum class ReactMove { None, Flinch, Wiggle, Nod, Hop };
struct Reaction {
    ReactFace face = ReactFace::None;
    ReactMove move = ReactMove::None;
    const char* line = nullptr;  // a short spoken line or giggle (null: none)
};

// The art of a patient's changing face: brows and mouth per mood stage, and
// the faces of a reaction. A stage without art of a part hides that part
// (the drawn face shows); a reaction without art keeps the mood's.
struct FaceArt {
    const char* brows[kMoodStages] = {};
    const char* mouth[kMoodStages] = {};
    const char* squintBrows = nullptr;
    const char* ohBrows = nullptr;
    const char* mouthOh = nullptr;
    const char* mouthGiggle = nullptr;
    const char* mouthWince = nullptr;
};
extern const FaceArt kFrontFace;      // brows and mouth (the eye and face patients)
extern const FaceArt kFrontFaceBrows; // brows only: the lips patient's lips are what is treated

struct LifeParts {
    kel::Node* body = nullptr;          // breathes, sways, reacts, dances
    float breath = 0.012f;              // the breath's share of the body's height
    float sway = 1.2f;                  // degrees either side
    float restStep = 1.0f / 10;         // seconds between two poses at rest
    kel::Sprite* blink = nullptr;       // shown for a blink: open eyes shut, or closed eyes peek open
    float blinkSeconds = 0.14f;
    std::vector<kel::Node*> pupils;     // follow the held tool while the eyes are open
    float pupilReach = 9;               // points, at most
    kel::Sprite* brows = nullptr;       // the mood's and reactions' faces
    kel::Sprite* mouth = nullptr;
    kel::Sprite* cheeks = nullptr;      // rosier with every stage
    const FaceArt* face = nullptr;
    // The surgery whose visit brings the patient (game/core/visits.h): the
    // face's art is that patient's copy where a later patient has one (their
    // own skin round the brows and mouth). Null: the art as named.
    const char* surgery = nullptr;
};

class PatientLife : public kel::Node {
public:
    // Adds the life to `scene` (a node of its own, "patientLife") and starts it.
    static PatientLife* attach(kel::Node& scene, LifeParts parts);

    void setMood(Mood mood);
    Mood mood() const { return mood_; }
    void react(const Reaction& reaction);
    // Where the eyes look, in world space (none: straight ahead).
    void lookAt(std::optional<kel::Vec2> world) { gaze_ = world; }
    // A bigger sway, hops and a wiggle for `seconds`, every frame in motion.
    void celebrate(float seconds);
    bool celebrating() const { return celebrateLeft_ > 0; }
    // Moves the body's rest to `scale` times its size, lifted by `lift`
    // (points of its parent), over `seconds`, and keeps it there.
    void pose(float scale, kel::Vec2 lift, float seconds);

    void update(float dt) override;

private:
    void showFace();
    void placePupils();

    LifeParts parts_;
    kel::Vec2 baseScale_{1, 1};
    kel::Vec2 basePosition_{};
    float baseRotation_ = 0;
    std::vector<kel::Vec2> pupilHome_;
    double t_ = 0;
    float nextBlink_ = 0;
    float blinkLeft_ = 0;
    Mood mood_ = Mood::Worried;
    std::optional<kel::Vec2> gaze_;
    // The reaction under way: its kind and the time left of its face and move.
    Reaction reaction_{};
    float faceLeft_ = 0;
    float moveLeft_ = 0;
    float celebrateLeft_ = 0;
    float celebrateTotal_ = 0;
    float poseScale_ = 1, poseScaleFrom_ = 1;
    kel::Vec2 poseLift_{}, poseLiftFrom_{};
    float poseLeft_ = 0, poseSeconds_ = 0;
    float sincePose_ = 0;
};

}  // namespace kelmora
