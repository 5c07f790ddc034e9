// Demos and screenshots never write the player's save: every staging option plays on a
// throwaway copy of the data folder, and a screenshot needs no display.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"
#include "support/GameCommand.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGame;
using testing_support::ScratchFolder;

/// Every file of the folder with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = testing_support::FileBytes(entry.path());
    return files;
}

}  // namespace

TEST(Staging, EveryStagingOptionPlaysOnACopyAndNeedsNoDisplay) {
    ScratchFolder scratch;
    const fs::path player = scratch / "player";
    {
        engine::SettingsStore store(player / "settings.db");
        store.SetString("Money", "12345");
        store.SetInt("RowUnlockID", 3);
        ASSERT_TRUE(store.Save());
    }
    const auto before = Contents(player);
    const std::vector<std::vector<std::string>> cases = {
        {},  // the screenshot alone
        {"--boost", "lines"},
        {"--boosts-free"},
        {"--open", "settings"},
        {"--open", "replay"},
        {"--pad", "--offer", "multiply_gates"},
        {"--offer", "gem"},
        {"--autodrop", "0.2"},
        {"--slots", "12"},
        {"--slots", "12", "--risk", "high", "--autodrop", "0.3", "--boost", "lines"},
    };
    for (const auto& staging : cases) {
        std::string name;
        for (const auto& a : staging) name += a + " ";
        SCOPED_TRACE(name);
        const fs::path shot = scratch / "shot.png";
        fs::remove(shot);
        std::vector<std::string> args{"--data-dir",  player.string(), "--silent", "--screenshot",
                                      shot.string(), "--frames",      "120"};
        args.insert(args.end(), staging.begin(), staging.end());
        // No display at all: not even the offscreen driver the other tests choose.
        const auto run =
            RunGame(args, scratch / "out.txt",
                    {"env", "-u", "SDL_VIDEODRIVER", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                     // the GL driver keeps a few allocations to the end
                     "ASAN_OPTIONS=detect_leaks=0"});
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_TRUE(fs::exists(shot)) << run.output;
        EXPECT_NE(run.output.find("plays on a throwaway copy of the data folder"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(Contents(player), before) << "the player's folder was written";
    }
}
