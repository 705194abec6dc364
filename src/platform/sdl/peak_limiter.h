#pragma once
// The desktop mixer's last stage: a look-ahead peak limiter over the mixed
// float output, so however many sounds land at once (a tap and three pimple
// pops in 25 ms over a voice and a tool loop) no sample reaches full scale.
// Under its ceiling it passes the sound through untouched (gain exactly 1),
// so the ordinary mix, a voice over the music, never pumps; over it, the gain
// comes down before the peak arrives (the output runs `lookahead` frames
// late) and recovers over `release`. A last clamp at the ceiling catches what
// a gain still on its way down would let through. No SDL: tests call it.
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace kel::sdl {

class PeakLimiter {
public:
    // ceiling: the highest sample out (0.891 = -1 dBFS).
    PeakLimiter(int rate, int channels, float ceiling = 0.891f, float lookaheadSeconds = 0.004f,
                float releaseSeconds = 0.08f);
    // Limits `frames` interleaved frames in place.
    void process(float* samples, std::size_t frames);
    float ceiling() const { return ceiling_; }
    // The gain applied to the last frame out (1 while nothing is limited).
    float gain() const { return gain_; }
    std::size_t latencyFrames() const { return lookahead_; }

private:
    int channels_;
    float ceiling_;
    std::size_t lookahead_;
    float attack_, release_;
    float gain_ = 1;
    std::vector<float> delay_;  // lookahead_ frames, a ring
    std::size_t at_ = 0;
    std::size_t count_ = 0;  // frames in so far (the ring's index of each required gain)
    // Required gains of the frames in the delay line, as a rising run of
    // (frame, gain): its front is the lowest gain the next frames out need.
    std::deque<std::pair<std::size_t, float>> lows_;
};

}  // namespace kel::sdl
