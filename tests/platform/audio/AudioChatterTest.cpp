// On a machine without a sound card the sound library explains itself at length on stderr; the
// player should see the game's one line about it, not a screenful before it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/ScratchFolder.hpp"
#include "platform/audio/AudioMixer.hpp"
#include "platform/audio/StderrSilencer.hpp"
#include "support/LogCapture.hpp"

namespace {

/// Everything written to stderr (the descriptor, as C libraries write) while `work` runs.
template <typename Work>
std::string StderrOf(const testing_support::ScratchFolder& scratch, Work work) {
    const auto file = scratch / "stderr.txt";
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE* sink = std::fopen(file.c_str(), "w");
    dup2(fileno(sink), STDERR_FILENO);
    work();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(sink);
    return testing_support::FileBytes(file);
}

TEST(AudioChatter, OpeningTheDeviceLeavesOnlyTheGamesOwnLine) {
    testing_support::ScratchFolder scratch;
    // The sound library the game meets on a desktop without sound; with a card it simply opens.
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    testing_support::LogCapture log;
    engine::AudioMixer mixer;
    bool opened = false;
    const std::string chatter = StderrOf(scratch, [&] { opened = mixer.Open(); });
    EXPECT_EQ(chatter.find("ALSA lib"), std::string::npos) << chatter;
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].level, opened ? engine::LogLevel::Info : engine::LogLevel::Warning);
    EXPECT_TRUE(opened || log.Contains("the game plays silent"));
}

TEST(AudioChatter, TheSilencerGivesStderrBackAfterwards) {
    testing_support::ScratchFolder scratch;
    const std::string seen = StderrOf(scratch, [] {
        {
            engine::StderrSilencer quiet;
            std::fputs("library chatter\n", stderr);
            if (write(STDERR_FILENO, "raw chatter\n", 12) != 12)
                std::fputs("write failed\n", stderr);
        }
        std::fputs("the game's line\n", stderr);
    });
    EXPECT_EQ(seen, "the game's line\n");
}

}  // namespace
