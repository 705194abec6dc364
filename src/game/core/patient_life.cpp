#include "game/core/patient_life.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "game/core/visits.h"

namespace kelmora {

const FaceArt kFrontFace{
    .brows = {"Patient_Brows_Worried.png", "Patient_Brows_Calm.png", "Patient_Brows_Happy.png",
              "Patient_Brows_Delighted.png"},
    .mouth = {"Patient_Mouth_Worried.png", "Patient_Mouth_Calm.png", "Patient_Mouth_Happy.png",
              "Patient_Mouth_Delighted.png"},
    .squintBrows = "Patient_Brows_Squint.png",
    .mouthOh = "Patient_Mouth_Oh.png",
    .mouthGiggle = "Patient_Mouth_Giggle.png",
    .mouthWince = "Patient_Mouth_Wince.png",
};
const FaceArt kFrontFaceBrows{
    .brows = {"Patient_Brows_Worried.png", "Patient_Brows_Calm.png", "Patient_Brows_Happy.png",
              "Patient_Brows_Delighted.png"},
    .squintBrows = "Patient_Brows_Squint.png",
};

namespace {
constexpr float kTwoPi = 6.2831853f;
// A breath every 3.6 s, a sway to and fro every 5.2 s: slow, and never in step.
constexpr float kBreathPeriod = 3.6f;
constexpr float kSwayPeriod = 5.2f;
constexpr float kFaceSeconds = 0.9f;
// The figure moves as a cartoon does, on fours: its pose changes 10 times a
// second at rest (LifeParts::restStep) and 15 times while it reacts or
// dances, never every frame,
// so the frames between change only where something else moves (the
// desktop's renderer redraws just those parts) and a resting patient costs
// little on a phone.
constexpr float kLivelyPoseStep = 1.0f / 15;
constexpr float kMoveSeconds = 0.6f;
// Between two blinks: 1.8 to 5.4 s, as a child blinks when nobody counts.
float blinkGap() { return 1.8f + 3.6f * kel::Random::life().next01(); }
}  // namespace

PatientLife* PatientLife::attach(kel::Node& scene, LifeParts parts) {
    auto life = std::make_unique<PatientLife>();
    life->setName("patientLife");
    life->parts_ = std::move(parts);
    // The blink's art as the visit's patient has it.
    if (kel::Sprite* blink = life->parts_.blink; blink && life->parts_.surgery && blink->imageName())
        blink->setTexture(patientArt(*blink->imageName(), life->parts_.surgery));
    if (kel::Node* body = life->parts_.body) {
        life->baseScale_ = {body->scaleX(), body->scaleY()};
        life->basePosition_ = body->position();
        life->baseRotation_ = body->rotation();
    }
    for (kel::Node* pupil : life->parts_.pupils) life->pupilHome_.push_back(pupil->position());
    if (life->parts_.blink) life->parts_.blink->setVisible(false);
    life->nextBlink_ = blinkGap();
    PatientLife* raw = scene.addChild(std::move(life));
    raw->showFace();
    return raw;
}

void PatientLife::setMood(Mood mood) {
    mood_ = mood;
    showFace();
}

void PatientLife::react(const Reaction& r) {
    reaction_ = r;
    faceLeft_ = r.face == ReactFace::None ? 0 : kFaceSeconds;
    moveLeft_ = r.move == ReactMove::None ? 0 : kMoveSeconds;
    if (r.line) kel::Audio::instance().playEffect(r.line);
    showFace();
}

void PatientLife::celebrate(float seconds) {
    celebrateLeft_ = celebrateTotal_ = seconds;
    faceLeft_ = 0;
    setMood(Mood::Delighted);
}

void PatientLife::pose(float scale, kel::Vec2 lift, float seconds) {
    float u = poseSeconds_ > 0 ? 1 - poseLeft_ / poseSeconds_ : 1;
    poseScaleFrom_ = poseScaleFrom_ + (poseScale_ - poseScaleFrom_) * u;
    poseLiftFrom_ = poseLiftFrom_ + (poseLift_ - poseLiftFrom_) * u;
    poseScale_ = scale;
    poseLift_ = lift;
    poseLeft_ = poseSeconds_ = std::max(seconds, 1e-3f);
}

// The face as the mood draws it, unless a reaction's face is showing.
void PatientLife::showFace() {
    const FaceArt* art = parts_.face;
    int stage = static_cast<int>(mood_);
    const char* brows = art ? art->brows[stage] : nullptr;
    const char* mouth = art ? art->mouth[stage] : nullptr;
    if (art && faceLeft_ > 0) {
        switch (reaction_.face) {
            case ReactFace::Squint: brows = art->squintBrows ? art->squintBrows : brows; break;
            case ReactFace::Oh:
                mouth = art->mouthOh ? art->mouthOh : mouth;
                brows = art->ohBrows ? art->ohBrows : brows;
                break;
            case ReactFace::Giggle:
                mouth = art->mouthGiggle ? art->mouthGiggle : mouth;
                brows = art->brows[kMoodStages - 1] ? art->brows[kMoodStages - 1] : brows;
                break;
            case ReactFace::Wince:
                mouth = art->mouthWince ? art->mouthWince : mouth;
                brows = art->brows[0] ? art->brows[0] : brows;
                break;
            case ReactFace::Smile: mouth = art->mouth[kMoodStages - 1] ? art->mouth[kMoodStages - 1] : mouth; break;
            case ReactFace::None: break;
        }
    }
    for (auto [sprite, image] : {std::pair{parts_.brows, brows}, std::pair{parts_.mouth, mouth}}) {
        if (!sprite) continue;
        if (image) sprite->setTexture(parts_.surgery ? patientArt(image, parts_.surgery) : std::string(image));
        sprite->setVisible(image != nullptr);
    }
    // Cheeks: none while worried, then rosier with every stage.
    if (parts_.cheeks) parts_.cheeks->setOpacity(stage * 85);
}

void PatientLife::update(float dt) {
    t_ += dt;
    float t = static_cast<float>(t_);

    // Blinks at uneven intervals.
    if (parts_.blink) {
        if (blinkLeft_ > 0) {
            blinkLeft_ -= dt;
            if (blinkLeft_ <= 0) parts_.blink->setVisible(false);
        } else if ((nextBlink_ -= dt) <= 0) {
            parts_.blink->setVisible(true);
            blinkLeft_ = parts_.blinkSeconds;
            nextBlink_ = blinkGap();
        }
    }

    if (faceLeft_ > 0 && (faceLeft_ -= dt) <= 0) showFace();

    kel::Node* body = parts_.body;
    const bool lively = moveLeft_ > 0 || celebrateLeft_ > 0 || poseLeft_ > 0;
    sincePose_ += dt;
    if (body && sincePose_ + 1e-4f >= (lively ? kLivelyPoseStep : parts_.restStep)) {
        dt = sincePose_;
        sincePose_ = 0;
        float breath = parts_.breath * 0.5f * (1 - std::cos(kTwoPi * t / kBreathPeriod));
        float sway = parts_.sway * std::sin(kTwoPi * t / kSwayPeriod);
        // A breath lifts the figure: only its height changes, so the
        // columns of every image stay where they are drawn at rest.
        float sx = 1, sy = 1 + breath;
        kel::Vec2 lift{0, 0};
        if (moveLeft_ > 0) {
            moveLeft_ = std::max(0.0f, moveLeft_ - dt);
            float u = 1 - moveLeft_ / kMoveSeconds;  // 0 to 1 over the move
            float bell = std::sin(3.14159265f * u);
            switch (reaction_.move) {
                case ReactMove::Flinch:  // a quick little shrink back, and out again
                    sx *= 1 - 0.035f * bell;
                    sy *= 1 - 0.05f * bell;
                    break;
                case ReactMove::Wiggle: sway += 4.0f * std::sin(kTwoPi * 3 * u) * bell; break;
                case ReactMove::Nod: lift.y -= 10 * std::sin(kTwoPi * 2 * u) * bell; break;
                case ReactMove::Hop: lift.y += 22 * bell; break;
                case ReactMove::None: break;
            }
        }
        if (celebrateLeft_ > 0) {
            celebrateLeft_ = std::max(0.0f, celebrateLeft_ - dt);
            // Eases in and out over the whole dance, so it starts and ends at rest.
            float whole = celebrateTotal_ - celebrateLeft_;
            float envelope = std::min(1.0f, std::min(whole, celebrateLeft_) / 0.4f);
            float beat = whole / 0.55f;  // a hop every 0.55 s
            lift.y += envelope * 26 * std::abs(std::sin(3.14159265f * beat));
            sway += envelope * 7.0f * std::sin(kTwoPi * whole / 1.1f);
            float squash = envelope * 0.03f * std::cos(kTwoPi * beat);
            sx *= 1 + squash;
            sy *= 1 - squash;
        }
        float u = 1;
        if (poseLeft_ > 0) {
            poseLeft_ = std::max(0.0f, poseLeft_ - dt);
            u = 1 - poseLeft_ / poseSeconds_;
            u = u * u * (3 - 2 * u);
        }
        float ps = poseScaleFrom_ + (poseScale_ - poseScaleFrom_) * u;
        kel::Vec2 pl = poseLiftFrom_ + (poseLift_ - poseLiftFrom_) * u;
        body->setScale(baseScale_.x * sx * ps, baseScale_.y * sy * ps);
        body->setRotation(baseRotation_ + sway);
        body->setPosition(basePosition_ + pl + lift);
    }
    placePupils();
}

// The pupils lean toward the held tool, as far as the eye lets them.
void PatientLife::placePupils() {
    for (size_t i = 0; i < parts_.pupils.size(); ++i) {
        kel::Node* pupil = parts_.pupils[i];
        kel::Vec2 home = pupilHome_[i];
        kel::Vec2 to = home;
        if (gaze_ && pupil->parent()) {
            kel::Vec2 local = pupil->parent()->convertToNodeSpace(*gaze_);
            kel::Vec2 d{local.x - home.x, local.y - home.y};
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            if (len > 0.5f) {
                float k = std::min(parts_.pupilReach, len) / len;
                to = {home.x + d.x * k, home.y + d.y * k * 0.6f};
            }
        }
        pupil->setPosition(to);
    }
}

}  // namespace kelmora
