#include "platform/sdl/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace kel::sdl {

PeakLimiter::PeakLimiter(int rate, int channels, float ceiling, float lookaheadSeconds, float releaseSeconds)
    : channels_(std::max(1, channels)),
      ceiling_(ceiling),
      lookahead_(std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(rate * lookaheadSeconds)))),
      // The gain falls to what is needed within about a fifth of the look-ahead...
      attack_(1.0f - std::exp(-5.0f / static_cast<float>(lookahead_))),
      // ...and rises back over the release time.
      release_(1.0f - std::exp(-1.0f / (static_cast<float>(rate) * releaseSeconds))),
      delay_(lookahead_ * static_cast<std::size_t>(channels_), 0.0f) {}

void PeakLimiter::process(float* samples, std::size_t frames) {
    const auto ch = static_cast<std::size_t>(channels_);
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * ch;
        float peak = 0;
        for (std::size_t c = 0; c < ch; ++c) peak = std::max(peak, std::fabs(frame[c]));
        float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // The lowest gain any frame now in the delay line (or this one) needs.
        while (!lows_.empty() && lows_.back().second >= need) lows_.pop_back();
        lows_.emplace_back(count_, need);
        while (lows_.front().first + lookahead_ < count_) lows_.pop_front();
        ++count_;
        float target = lows_.front().second;
        if (target < gain_) gain_ += (target - gain_) * attack_;
        else if (gain_ < 1.0f) {
            gain_ += (target - gain_) * release_;
            // Back at unity within 0.01 dB, not a hair under it (where a float gain
            // creeps no further): from there the sound passes untouched again.
            if (gain_ > 0.999f) gain_ = std::min(1.0f, target);
        }
        // The frame that leaves the delay line now takes this frame's place.
        float* slot = delay_.data() + at_ * ch;
        for (std::size_t c = 0; c < ch; ++c) {
            float out = slot[c] * gain_;
            slot[c] = frame[c];
            frame[c] = std::clamp(out, -ceiling_, ceiling_);
        }
        at_ = (at_ + 1) % lookahead_;
    }
}

}  // namespace kel::sdl
