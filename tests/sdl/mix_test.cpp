// What the desktop mixer really plays, recorded by SDL's disk audio driver:
// the worst pile-up of sounds the game can make stays under full scale, a
// praise word is heard whole through a stop of all effects, and the limiter
// leaves an ordinary mix as it is.
#include <gtest/gtest.h>
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/assets.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/peak_limiter.h"

namespace {
using kel::sdl::MixerAudio;
using kel::sdl::PeakLimiter;
namespace fs = std::filesystem;

constexpr int kRate = 44100;

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The mixer opened on the disk driver; the output is read once it is closed.
class DiskOutput : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = fs::temp_directory_path() / ("kelmora-mix-" + std::to_string(::getpid()) + ".raw");
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    void TearDown() override {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::remove(file_);
    }
    // Interleaved stereo floats, as the mixer wrote them.
    std::vector<float> output() const {
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }
    static double rms(const std::vector<float>& s, double from, double to) {
        auto a = static_cast<size_t>(from * kRate) * 2, b = std::min(s.size(), static_cast<size_t>(to * kRate) * 2);
        double sum = 0;
        for (size_t i = a; i < b; ++i) sum += static_cast<double>(s[i]) * s[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0;
    }
    // Seconds to the first sample over -40 dBFS.
    static double onset(const std::vector<float>& s) {
        for (size_t i = 0; i < s.size(); ++i)
            if (std::fabs(s[i]) > 0.01f) return static_cast<double>(i / 2) / kRate;
        return -1;
    }
    fs::path file_;
};

// Everything that can sound at once in a surgery's last step: the menu tune at
// the settings' gain, two tool loops, the glitter, a praise word and the
// patient's thanks, the fanfare, the tool pick-up and three pimple pops in the
// same instant (a tap and three pops within 25 ms clipped 1,800 samples before
// the limiter).
struct Sound {
    const char* file;
    bool loop;
    bool voice;
};
const Sound kPileUp[] = {{"laser gun.mp3", true, false}, {"towel_playing.mp3", true, false},
                         {"spa_glitter.mp3", false, false}, {"Fantastic!.mp3", false, true},
                         {"finale_fanfare.mp3", false, false}, {"tap_sound.mp3", false, false},
                         {"pimple_Touch.mp3", false, false}, {"pimple_Touch.mp3", false, false},
                         {"pimple_Touch.mp3", false, false}, {"tube.mp3", false, false}};

TEST_F(DiskOutput, TheWorstPileUpTheGameMakesNeverReachesFullScale) {
    kel::setAssetRoot(KELMORA_PACK);
    double plainPeak = 0;
    {
        MixerAudio audio;
        ASSERT_TRUE(audio.open());
        ASSERT_NE(audio.limiter(), nullptr) << "the mixer should sum in float through the limiter";
        audio.setMusicVolume(0.15f);
        audio.playMusic("mainmenu.mp3", true, true);
        unsigned id = 1;
        for (const Sound& s : kPileUp) {
            if (s.voice) audio.playVoice(id++, s.file, 0, 1, true);
            else audio.playEffect(id++, s.file, s.loop, 1, 0, 1, true);
        }
        // The same sounds summed as they are, sample by sample, with no limiter:
        // the pile-up is one that clips.
        std::vector<double> sum(static_cast<size_t>(kRate) * 2, 0.0);
        for (const Sound& s : kPileUp) {
            Mix_Chunk* chunk = audio.chunkFor(s.file);
            ASSERT_NE(chunk, nullptr) << s.file;
            const auto* f = reinterpret_cast<const float*>(chunk->abuf);
            size_t n = std::min(sum.size(), chunk->alen / sizeof(float));
            for (size_t i = 0; i < n; ++i) sum[i] += f[i];
        }
        for (double v : sum) plainPeak = std::max(plainPeak, std::fabs(v));
        sleepFor(1.6);
    }
    EXPECT_GT(plainPeak, 1.0) << "the fixture should be a pile-up that clips without the limiter";
    std::vector<float> out = output();
    ASSERT_GT(out.size(), static_cast<size_t>(kRate)) << "the disk driver recorded too little";
    size_t clipped = 0;
    float peak = 0;
    for (float v : out) {
        peak = std::max(peak, std::fabs(v));
        if (std::fabs(v) >= 1.0f) ++clipped;
    }
    std::printf("pile-up of %zu sounds over the tune: summed plainly it peaks at %.2f (%+.1f dBFS); "
                "the mixer's output at %.3f (%+.1f dBFS), %zu samples at full scale\n",
                std::size(kPileUp), plainPeak, 20 * std::log10(plainPeak), peak, 20 * std::log10(peak), clipped);
    EXPECT_EQ(clipped, 0u);
    EXPECT_LE(peak, 0.8913f + 1e-4f) << "over the limiter's ceiling of -1 dBFS";
    EXPECT_GT(peak, 0.5f) << "the pile-up should still be loud";
}

// tone.mp3 and tone.m4a are one second of 440 Hz. The first
// voice starts, a step ends 35 ms later (a stop of all effects, then the next
// praise word): the first is heard to its end and the second after it, one
// tone at a time; the loop that played with them has stopped.
TEST_F(DiskOutput, APraiseWordIsHeardWholeThroughAStopOfAllEffectsAndTheNextWaitsForIt) {
    kel::setAssetRoot(KELMORA_TEST_SOUNDS);
    double one = 0;  // the RMS of one tone, from its decoded sound
    {
        MixerAudio audio;
        ASSERT_TRUE(audio.open());
        Mix_Chunk* tone = audio.chunkFor("tone.mp3");
        ASSERT_NE(tone, nullptr);
        std::vector<float> samples(tone->alen / sizeof(float));
        std::memcpy(samples.data(), tone->abuf, samples.size() * sizeof(float));
        one = rms(samples, 0.2, 0.8);
        audio.playEffect(1, "tone.wav", true, 1, 0, 1, true);
        audio.playVoice(2, "tone.mp3", 0, 1, true);
        sleepFor(0.035);
        audio.stopAllEffects();
        EXPECT_EQ(audio.channelOf(1), -1) << "the loop goes with the stop of all effects";
        EXPECT_GE(audio.channelOf(2), 0) << "the voice plays on";
        audio.playVoice(3, "tone.m4a", 0, 1, true);
        EXPECT_GT(audio.voiceSecondsLeft(), 1.8) << "the second voice waits for the first";
        sleepFor(2.6);
    }
    std::vector<float> out = output();
    double start = onset(out);
    ASSERT_GE(start, 0) << "nothing was played";
    // The first voice right after the stop, through to its end; the second in
    // the second after; then silence (no loop, no third tone).
    EXPECT_NEAR(rms(out, start + 0.1, start + 0.9), one, one * 0.2) << "the first word, heard whole";
    EXPECT_NEAR(rms(out, start + 1.15, start + 1.9), one, one * 0.2) << "the second word, after the first";
    EXPECT_LT(rms(out, start + 2.2, start + 2.5), one * 0.05) << "something played on after both words";
}

// The limiter's own promises, on signals made here: under the ceiling the
// sound comes out as it went in, only later; over it, never past the ceiling,
// and the gain is back to 1 soon after the peaks have gone.
TEST(PeakLimiterTest, PassesQuietSoundUntouchedHoldsLoudSumsUnderItsCeilingAndRecovers) {
    struct Case {
        const char* what;
        float amplitude;  // of a 440 Hz sine, stereo
    };
    const Case cases[] = {{"a single sound at its pack peak", 0.84f},
                          {"two sounds in step", 1.7f},
                          {"six sounds in step", 5.0f}};
    for (const Case& c : cases) {
        PeakLimiter limiter(kRate, 2);
        const size_t loud = kRate / 2, quiet = kRate;  // half a second of it, then a quiet second
        std::vector<float> in((loud + quiet) * 2), out;
        for (size_t i = 0; i < loud + quiet; ++i) {
            float a = i < loud ? c.amplitude : 0.2f;
            in[2 * i] = in[2 * i + 1] = a * static_cast<float>(std::sin(2 * M_PI * 440.0 * i / kRate));
        }
        out = in;
        for (size_t at = 0; at < out.size() / 2; at += 1024)  // in the mixer's buffers
            limiter.process(out.data() + at * 2, std::min<size_t>(1024, out.size() / 2 - at));
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, limiter.ceiling()) << c.what;
        size_t lag = limiter.latencyFrames();
        if (c.amplitude < limiter.ceiling()) {
            for (size_t i = lag; i < out.size() / 2; ++i) ASSERT_EQ(out[2 * i], in[2 * (i - lag)]) << c.what << " at " << i;
        }
        // Half a second after the loud part the quiet sine is back at its own level.
        size_t later = loud + kRate / 2 + lag;
        EXPECT_NEAR(out[2 * later], in[2 * (later - lag)], 1e-4f) << c.what << ": the gain has not recovered";
        EXPECT_FLOAT_EQ(limiter.gain(), 1.0f) << c.what;
    }
}

}  // namespace
