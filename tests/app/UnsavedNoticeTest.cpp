// While saves fail the main screen keeps saying that progress is not being saved, in the real
// game scene, headless: another program holding the settings file makes every save fail, as a
// full disk would.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>

#include "economy/MoneyManager.hpp"
#include "platform/GameObject.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/UnsavedNotice.hpp"
#include "support/BuiltGame.hpp"
#include "support/WindowDriver.hpp"

namespace {

struct Unsaved : ::testing::Test, testing_support::BuiltGame {
    void SetUp() override {
        engine::RemoteTuning::Clear();
        Build();
    }
    bool Shown() const { return game.unsaved->Shown(); }
    std::string Said() const {
        const engine::GameObject* line = game.unsaved->banner->FindChild("UnsavedText");
        return line ? line->GetComponent<engine::Text>()->text : std::string("(no line)");
    }
};

/// Another connection that takes the file's write lock and keeps it until released.
struct HeldFile {
    sqlite3* db = nullptr;
    explicit HeldFile(const std::string& path) {
        sqlite3_open(path.c_str(), &db);
        held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void Release() {
        if (db) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held = false;
};

}  // namespace

// Saves that fail put the banner up, and it stays through every later moment and failed save,
// not once; the first save that goes through takes it away, and the progress is in the file.
TEST_F(Unsaved, TheBannerStaysWhileSavesFailAndGoesWhenOneSucceeds) {
    EXPECT_FALSE(Shown()) << "the banner shows while saves work";
    HeldFile other(engine::SettingsStore::Shared().DatabasePath().string());
    ASSERT_TRUE(other.held);

    ASSERT_TRUE(game.dropButton->Press());  // the wallet saves the bet taken
    scene.RunFrames(1);
    // The save is written while the game plays on: the banner comes up in the first frame
    // after it has failed, never more than a frame late.
    ASSERT_TRUE(engine::SettingsStore::Shared().SavesFailing());
    scene.RunFrames(1);
    EXPECT_TRUE(Shown()) << "a failed save is not said on screen";
    EXPECT_EQ(Said(), testing_support::UiFile("screens")["unsaved"]["text"]["text"]);
    for (int second = 0; second < 15; ++second) {  // the ball lands and its save fails too
        scene.RunFor(1.0f);
        EXPECT_TRUE(Shown()) << "gone " << second << " s after the failure, nothing saved";
    }

    other.Release();
    ASSERT_TRUE(game.dropButton->Press());
    scene.RunFrames(1);
    EXPECT_FALSE(engine::SettingsStore::Shared().SavesFailing());
    scene.RunFrames(1);
    EXPECT_FALSE(Shown()) << "the banner outlives a save that succeeded";
    const std::string kept = game.wallet->GetMoney().ToString();
    data.ReopenStore();
    EXPECT_EQ(engine::SettingsStore::Shared().GetString("Money", ""), kept);
}
