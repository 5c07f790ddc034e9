/*
 * Runs AudioMixer against SDL's dummy and disk drivers, and against a driver name that does not
 * exist, to cover opening, failing and real output without a sound card. Each test sets
 * SDL_AUDIODRIVER before it calls Open, and a guard restores the environment when the scope ends.
 * With a device open the mix advances on the device's own thread, so the tests poll FramesMixed;
 * with none, the test pulls the mix itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/AudioSource.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using testing_support::LogCapture;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied into a string before setenv, because the pointer from getenv may
        // go stale once the variable changes.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            // A variable that was absent is removed rather than set to an empty string, since SDL
            // or a later test could tell the two apart.
            unsetenv(name_);
        }
    }

private:
    // Kept as a bare pointer, so the name must outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// Waits for the device's own thread to mix `frames`; generous, only a hung callback fails.
bool WaitForFrames(const AudioMixer& mixer, std::uint64_t frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mixer.FramesMixed() < frames) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(AudioDeviceTest, TheDummyDriverRunsTheMixer) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    LogCapture log;
    AudioMixer mixer;
    ASSERT_TRUE(mixer.Open());
    EXPECT_TRUE(mixer.HasDevice());
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, engine::LogLevel::Info);

    const AudioClip clip("blip", std::vector<float>(2400, 0.1f));
    engine::AudioSource source(mixer);
    source.SetClip(&clip);
    source.Play();
    source.PlayOneShot(&clip, 0.5f);
    // The target counts from the frames already mixed, because the device has been running since
    // Open. 4800 frames are twice the clip's 2400, so both voices run out with a clip's length to
    // spare.
    ASSERT_TRUE(WaitForFrames(mixer, mixer.FramesMixed() + std::uint64_t{2} * 2400));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    mixer.Close();
    EXPECT_FALSE(mixer.HasDevice());
}

TEST(AudioDeviceTest, WithoutAUsableDriverTheGameCarriesOnSilent) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_sound_driver");
    LogCapture log;
    AudioMixer mixer;
    EXPECT_FALSE(mixer.Open());
    EXPECT_FALSE(mixer.HasDevice());
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, engine::LogLevel::Warning);
    EXPECT_TRUE(log.Contains("silent"));

    // Everything still answers, and offline mixing still works.
    const AudioClip clip("blip", std::vector<float>(100, 0.1f));
    engine::AudioSource source(mixer);
    source.SetClip(&clip);
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(&clip);
    EXPECT_TRUE(source.IsPlaying());
    std::vector<float> out(std::size_t{2} * AudioMixer::kChannels);
    mixer.Mix(out.data(), 2);
    // The looping voice and the one-shot add up: 0.1 + 0.1.
    EXPECT_FLOAT_EQ(out[0], 0.2f);
    source.Stop();
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST(AudioDeviceTest, TheDiskDriverRecordsTheMix) {
    const auto file = std::filesystem::path(PINFALL_TEST_BINARY_DIR) / "audio_device_test.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv output("SDL_DISKAUDIOFILE", file.string());
    {
        // The clip outlives the mixer: the device's thread reads it in place until Close.
        const AudioClip clip("blip", std::vector<float>(4800, 0.25f));
        AudioMixer mixer;
        ASSERT_TRUE(mixer.Open());
        mixer.Start(&clip, {});
        ASSERT_TRUE(WaitForFrames(mixer, std::uint64_t{2} * 4800));
    }
    // Read only after the inner block has destroyed the mixer, so the recording is no longer
    // growing.
    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples;
    float sample = 0.0f;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    std::filesystem::remove(file);
    // 0.25 is exact in a float, so comparing for equality is sound. The silence mixed after the
    // clip ends is zero and is not counted.
    const auto loud = std::count(samples.begin(), samples.end(), 0.25f);
    EXPECT_EQ(loud, 4800 * AudioMixer::kChannels);
}

}  // namespace
