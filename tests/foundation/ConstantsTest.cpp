#include "foundation/Constants.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/Random.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::SettingsStore;
using Misc::Constants;
using testing_support::ScratchFolder;

class ConstantsTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::OpenAt(scratch / "settings.db"); }
    void TearDown() override { SettingsStore::CloseShared(); }

    SettingsStore& Store() { return SettingsStore::Shared(); }

    ScratchFolder scratch;
};

// The key texts are the save format: each accessor must read the key players' files hold.
TEST_F(ConstantsTest, AccessorsReadTheirKeysWithTheirDefaults) {
    struct Case {
        const char* key;
        int fallback;
        std::function<int()> get;
    };
    const Case cases[] = {
        {"sound", 0, Constants::GetSound},
        {"MusicKey", 0, Constants::GetMusic},
        {"vibration", 0, Constants::GetVibration},
        {"SkipIt", 0, Constants::GetSkipIt},
        {"RowUnlockID", 3, Constants::GetUnlockRowId},
        {"currency", 10000, Constants::GetCurrency},
        {"levelText", 1, Constants::GetLevelText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.get(), c.fallback);
        Store().SetInt(c.key, 77);  // no cache: a change in the store shows at once
        EXPECT_EQ(c.get(), 77);
    }
    EXPECT_EQ(Constants::LevelKey, "level");
}

TEST_F(ConstantsTest, CountersAddWithoutBoundAndNeverSave) {
    Constants::SetSkipIt(5);
    Constants::SetSkipIt(-2);
    Constants::SetUnlockRowID();
    Constants::SetLevelText();
    Constants::SetLevelText();
    EXPECT_EQ(Constants::GetSkipIt(), 3);
    EXPECT_EQ(Constants::GetUnlockRowId(), 4);
    EXPECT_EQ(Constants::GetLevelText(), 3);

    Store().SetInt(Constants::RowUnlockID, INT_MAX);
    Constants::SetUnlockRowID();  // wraps like the int it is, without undefined behaviour
    EXPECT_EQ(Constants::GetUnlockRowId(), INT_MIN);

    SettingsStore::OpenAt(scratch / "settings.db");  // reopen: nothing was saved
    EXPECT_EQ(Constants::GetSkipIt(), 0);
    EXPECT_EQ(Constants::GetLevelText(), 1);
}

TEST_F(ConstantsTest, RankPopupShowsOncePerRank) {
    EXPECT_TRUE(Constants::GetRankPopOp("Gold"));
    Constants::SetRankPopOp("Gold");
    EXPECT_FALSE(Constants::GetRankPopOp("Gold"));
    EXPECT_TRUE(Constants::GetRankPopOp("Silver"));
    EXPECT_EQ(Store().GetInt("Gold", 0), 1);
}

// The leaderboard row and the name under it ask for the name separately: a name made up per
// call would show the player under two names, and a new one after every start.
TEST_F(ConstantsTest, PlayerNameIsDrawnOnceKeptAndAlwaysDrawsFirst) {
    engine::Random::Seed(42);
    int draws[3];
    for (int& draw : draws) draw = engine::Random::Range(1125, 9999);
    ASSERT_NE(draws[1], draws[2]);  // else a skipped draw would go unnoticed

    engine::Random::Seed(42);
    const std::string made = "Player #" + std::to_string(draws[0]);
    EXPECT_EQ(Constants::GetPlayerID(), made);
    EXPECT_EQ(Constants::GetPlayerID(), made);               // kept, not drawn anew
    EXPECT_EQ(engine::Random::Range(1125, 9999), draws[2]);  // the second call still drew
    SettingsStore::OpenAt(scratch / "settings.db");          // a restart: it was saved at once
    EXPECT_EQ(Constants::GetPlayerID(), made);

    Store().SetString("Player", "Ana");
    EXPECT_EQ(Constants::GetPlayerID(), "Ana");
    Store().SetString("Player", "");  // a stored text of any form is the name
    EXPECT_EQ(Constants::GetPlayerID(), "");

    testing_support::LogCapture log;
    Store().SetInt("Player", 12);  // not a name: a new one replaces it, with one warning
    engine::Random::Seed(42);
    EXPECT_EQ(Constants::GetPlayerID(), made);
    EXPECT_EQ(Store().GetString("Player", "-"), made);
    EXPECT_EQ(log.entries.size(), 1u);
}

}  // namespace
