// Sound on SDL2_mixer (dummy audio driver): effects by id, looping sounds
// that bursts never take over, the pack's .m4a voices as the asset build
// stores them, and silence without a device.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "engine/log.h"
#include "platform/sdl/mixer_audio.h"

namespace {
using kel::sdl::MixerAudio;

// Made by the build with ffmpeg: one second of tone in each format.
const std::string kSounds = KELMORA_TEST_SOUNDS;

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        kel::setAssetRoot(kSounds);
        kel::forgetReportedAssetProblems();
        ASSERT_TRUE(audio.open()) << "the dummy audio driver should open";
    }
    MixerAudio audio;
};

TEST_F(MixerAudioTest, EveryFormatTheGameShipsDecodes) {
    for (const char* file : {"tone.mp3", "tone.wav", "tone.m4a"}) {
        Mix_Chunk* chunk = audio.chunkFor(file);
        ASSERT_NE(chunk, nullptr) << file;
        // One second of 44.1 kHz stereo float (the mixer sums in float), give or take the codec's padding.
        EXPECT_NEAR(static_cast<double>(chunk->alen), 44100.0 * 8, 44100.0 * 8 * 0.08) << file;
        EXPECT_EQ(audio.chunkFor(file), chunk) << file << " is decoded once and cached";
    }
}

TEST_F(MixerAudioTest, ABurstNeverTakesTheLoopingSoundsChannel) {
    audio.playEffect(1, "tone.m4a", true, 1, 0, 1, true);
    int loopChannel = audio.channelOf(1);
    ASSERT_GE(loopChannel, 0);
    Mix_Chunk* loopChunk = Mix_GetChunk(loopChannel);
    for (unsigned id = 2; id < 2 + 3 * MixerAudio::kChannels; ++id) audio.playEffect(id, "tone.wav", false, 1, 0, 1, true);
    EXPECT_EQ(audio.channelOf(1), loopChannel);
    EXPECT_TRUE(Mix_Playing(loopChannel));
    EXPECT_EQ(Mix_GetChunk(loopChannel), loopChunk);
}

TEST_F(MixerAudioTest, StoppingByIdStopsThatEffectOnly) {
    audio.playEffect(1, "tone.mp3", true, 1, 0, 1, true);
    audio.playEffect(2, "tone.wav", true, 1, 0, 1, true);
    int first = audio.channelOf(1), second = audio.channelOf(2);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    audio.stopEffect(1);
    EXPECT_FALSE(Mix_Playing(first));
    EXPECT_TRUE(Mix_Playing(second));
    // The freed channel goes to a new effect; the old id must not stop it.
    audio.playEffect(3, "tone.wav", true, 1, 0, 1, true);
    int third = audio.channelOf(3);
    ASSERT_GE(third, 0);
    audio.stopEffect(1);
    EXPECT_TRUE(Mix_Playing(third));
    audio.stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(audio.channelOf(2), -1);
}

TEST_F(MixerAudioTest, EffectVolumeScalesEveryChannel) {
    audio.playEffect(1, "tone.wav", true, 1, 0, 0.5f, true);
    int c = audio.channelOf(1);
    ASSERT_GE(c, 0);
    EXPECT_EQ(Mix_Volume(c, -1), MIX_MAX_VOLUME / 2);
    audio.setEffectsVolume(0);
    EXPECT_EQ(Mix_Volume(c, -1), 0);
    audio.setEffectsVolume(1);
    EXPECT_EQ(Mix_Volume(c, -1), MIX_MAX_VOLUME / 2);
}

TEST_F(MixerAudioTest, MusicLoopsPausesResumesAndFollowsItsVolume) {
    audio.playMusic("tone.mp3", true, true);
    EXPECT_TRUE(Mix_PlayingMusic());
    audio.pauseMusic();
    EXPECT_TRUE(Mix_PausedMusic());
    audio.resumeMusic();
    EXPECT_FALSE(Mix_PausedMusic());
    audio.setMusicVolume(0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    audio.setMusicVolume(1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

// Going to the background pauses every effect in place (the looping tool
// sound included) and leaves the music to its own pause.
TEST_F(MixerAudioTest, PausingAllEffectsHoldsEveryChannelAndResumingGoesOn) {
    audio.playMusic("tone.mp3", true, true);
    audio.playEffect(1, "tone.wav", true, 1, 0, 1, true);
    audio.playEffect(2, "tone.mp3", false, 1, 0, 1, true);
    int loop = audio.channelOf(1), once = audio.channelOf(2);
    ASSERT_GE(loop, 0);
    ASSERT_GE(once, 0);
    audio.pauseAllEffects();
    EXPECT_EQ(Mix_Paused(loop), 1) << "the looping sound plays on in the background";
    EXPECT_EQ(Mix_Paused(once), 1);
    EXPECT_EQ(audio.channelOf(1), loop) << "a paused effect keeps its channel and id";
    EXPECT_FALSE(Mix_PausedMusic()) << "the music has a pause of its own";
    audio.resumeAllEffects();
    EXPECT_EQ(Mix_Paused(loop), 0);
    EXPECT_EQ(Mix_Paused(once), 0);
    EXPECT_TRUE(Mix_Playing(loop));
}

// A voice paused with the rest (the game went to the background) ends that much
// later, so a voice asked for after the return still waits for it to finish.
TEST_F(MixerAudioTest, AVoiceHeldInTheBackgroundStillHoldsTheNextOneBack) {
    audio.playVoice(1, "tone.mp3", 0, 1, true);
    double left = audio.voiceSecondsLeft();
    ASSERT_GT(left, 0.9);
    audio.pauseAllEffects();
    SDL_Delay(300);
    EXPECT_NEAR(audio.voiceSecondsLeft(), left, 0.05) << "a paused voice runs down";
    audio.resumeAllEffects();
    EXPECT_NEAR(audio.voiceSecondsLeft(), left, 0.05) << "the pause was not added to its end";
    audio.playVoice(2, "tone.wav", 0, 1, true);
    EXPECT_NEAR(audio.voiceSecondsLeft(), left + 1.0, 0.1) << "the second voice does not wait for the first";
    audio.stopAllEffects();
    EXPECT_GE(audio.channelOf(1), 0) << "a stop of all effects cut the voice";
    EXPECT_GE(audio.channelOf(2), 0) << "a stop of all effects cut the waiting voice";
}

TEST_F(MixerAudioTest, MissingAndBrokenSoundsPlaySilenceAndAreReportedOnce) {
    std::ofstream(kSounds + "/broken.m4a") << "this is not a sound";
    std::vector<std::string> lines;
    kel::setLogSink([&](const std::string& l) { lines.push_back(l); });
    for (int i = 0; i < 3; ++i) {
        audio.playEffect(10 + i, "broken.m4a", false, 1, 0, 1, true);
        audio.playEffect(20 + i, "absent.mp3", false, 1, 0, 1, false);
    }
    kel::setLogSink(nullptr);
    EXPECT_EQ(audio.channelOf(10), -1);
    EXPECT_EQ(audio.channelOf(20), -1);
    ASSERT_EQ(lines.size(), 1u) << "the broken file is named once";
    EXPECT_NE(lines[0].find("broken.m4a"), std::string::npos) << lines[0];
}

TEST_F(MixerAudioTest, NamesOutsideTheAssetFolderAreNeverOpened) {
    // The tones are there, one folder up: a name that climbs to them must
    // not reach the mixer, even when the caller claims it exists.
    std::filesystem::create_directories(kSounds + "/inner");
    kel::setAssetRoot(kSounds + "/inner");
    std::vector<std::string> lines;
    kel::setLogSink([&](const std::string& l) { lines.push_back(l); });
    for (const char* file : {"../tone.wav", "../tone.m4a"}) {
        EXPECT_EQ(audio.chunkFor(file), nullptr) << file;
        audio.playEffect(1, file, false, 1, 0, 1, true);
        EXPECT_EQ(audio.channelOf(1), -1) << file;
    }
    audio.playMusic("../tone.mp3", true, true);
    kel::setLogSink(nullptr);
    EXPECT_FALSE(Mix_PlayingMusic()) << "music from outside the asset folder";
    EXPECT_EQ(lines.size(), 3u) << "each refused name is logged once";
}

// An .m4a that holds AAC (dropped into the pack without the asset build's
// step) is no crash and no noise: it is named once and plays silence.
TEST_F(MixerAudioTest, AnAacFileThatSkippedTheAssetStepIsNamedOnceAndSilent) {
    std::vector<std::string> lines;
    kel::setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(audio.chunkFor("aac.m4a"), nullptr);
    audio.playEffect(1, "aac.m4a", false, 1, 0, 1, true);
    kel::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("aac.m4a"), std::string::npos) << lines[0];
    EXPECT_EQ(audio.channelOf(1), -1) << "an undecodable sound took a channel";
}

TEST(NoAudioDevice, TheGameRunsSilent) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<std::string> lines;
    kel::setPlatformLogSink([&](const std::string& tag, const std::string& text) { lines.push_back(tag + ": " + text); });
    {
        MixerAudio audio;
        EXPECT_FALSE(audio.open());
        EXPECT_FALSE(audio.open()) << "a second try neither opens nor logs again";
        audio.playMusic("tone.mp3", true, true);
        audio.playEffect(1, "tone.wav", true, 1, 0, 1, true);
        audio.stopEffect(1);
        audio.stopAllEffects();
        audio.setEffectsVolume(0.5f);
        audio.pauseAllEffects();
        audio.resumeAllEffects();
        EXPECT_EQ(audio.channelOf(1), -1);
    }
    kel::setPlatformLogSink(nullptr);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("silent"), std::string::npos) << lines[0];
}

}  // namespace
