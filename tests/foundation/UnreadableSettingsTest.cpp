// A stored setting of a kind the game never writes (a tool, an older build, a damaged row) is
// kept aside under "<key>.unreadable" with one line, never replaced silently; the privacy switch
// reads anything but its own "on" or "off" as off.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>

#include "foundation/Constants.hpp"
#include "platform/SettingsStore.hpp"
#include "presentation/MotionSetting.hpp"
#include "support/LogCapture.hpp"
#include "support/TempDataDir.hpp"

namespace {

using engine::SettingsStore;

/// Stores `literal` (SQL) under `key`, as another program would, and restarts the store.
void StoreRaw(testing_support::TempDataDir& data, const std::string& key,
              const std::string& literal) {
    SettingsStore::CloseShared();
    {
        SettingsStore create(data.path / "settings.db");  // the settings table
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data.path / "settings.db").c_str(), &db), SQLITE_OK);
    const std::string sql =
        "INSERT OR REPLACE INTO settings (key, value) VALUES ('" + key + "', " + literal + ")";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    SettingsStore::OpenAt(data.path / "settings.db");
}

/// The kind of value under `key` in the saved file, as SQLite reports it.
std::string SavedKind(testing_support::TempDataDir& data, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_open((data.path / "settings.db").c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value) FROM settings WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    std::string kind = sqlite3_step(st) == SQLITE_ROW
                           ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0))
                           : "none";
    sqlite3_finalize(st);
    sqlite3_close(db);
    return kind;
}

const char* const kForeignValues[] = {"'abc'", "1.5", "x'00ff'", "2147483648"};

}  // namespace

TEST(UnreadableSettings, EveryIntKeyKeepsAValueOfAnotherKindAsideWithOneLine) {
    const struct {
        const char* key;
        int fallback;
        std::function<int()> read;
    } keys[] = {
        {"sound", 0, [] { return Misc::Constants::GetSound(); }},
        {"MusicKey", 0, [] { return Misc::Constants::GetMusic(); }},
        {"SkipIt", 0, [] { return Misc::Constants::GetSkipIt(); }},
        {"RowUnlockID", 3, [] { return Misc::Constants::GetUnlockRowId(); }},
        {"Silver League", 0, [] { return Misc::Constants::GetRankPopOp("Silver League") ? 0 : 1; }},
        {"reducedMotion", 0, [] { return Presentation::MotionSetting::Reduced() ? 1 : 0; }},
        {"vibration", 0, [] { return Misc::Constants::GetVibration(); }},
    };
    for (const auto& k : keys) {
        for (const char* value : kForeignValues) {
            SCOPED_TRACE(std::string(k.key) + " = " + value);
            testing_support::TempDataDir data;
            StoreRaw(data, k.key, value);
            const std::string kindBefore = SavedKind(data, k.key);
            testing_support::LogCapture log;
            EXPECT_EQ(k.read(), k.fallback);
            EXPECT_EQ(k.read(), k.fallback);
            ASSERT_EQ(log.entries.size(), 1u) << "one line, once";
            EXPECT_TRUE(log.Contains(std::string(k.key) + ".unreadable"));
            ASSERT_TRUE(SettingsStore::Shared().Save());
            EXPECT_EQ(SavedKind(data, std::string(k.key) + ".unreadable"), kindBefore);
            EXPECT_EQ(SavedKind(data, k.key), "integer");
        }
    }
}

TEST(UnreadableSettings, APlayerNameThatIsNoTextIsKeptAside) {
    testing_support::TempDataDir data;
    StoreRaw(data, "Player", "42");
    testing_support::LogCapture log;
    const std::string name = Misc::Constants::GetPlayerID();
    EXPECT_EQ(name.rfind("Player #", 0), 0u);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(SavedKind(data, "Player.unreadable"), "integer");
    EXPECT_EQ(SettingsStore::Shared().GetString("Player", ""), name);
}

// Collection is on by default and where the player left it; any other stored value, of any
// kind, means off until the player switches it on, with one line.
TEST(UnreadableSettings, ThePrivacySwitchFailsClosed) {
    const struct {
        const char* stored;  // SQL literal; nullptr: none
        int choice;          // 0 on, 1 off
        bool told;
    } cases[] = {
        {nullptr, 0, false},     {"0", 0, false},    {"1", 1, false},  {"'1'", 1, true},
        {"'abc'", 1, true},      {"'0'", 1, true},   {"1.0", 1, true}, {"0.0", 1, true},
        {"2147483648", 1, true}, {"x'00'", 1, true}, {"7", 1, true},   {"-1", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
        testing_support::TempDataDir data;
        if (c.stored) StoreRaw(data, "analytics", c.stored);
        testing_support::LogCapture log;
        EXPECT_EQ(Misc::Constants::GetAnalytics(), c.choice);
        EXPECT_EQ(Misc::Constants::GetAnalytics(), c.choice);
        EXPECT_EQ(log.entries.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_TRUE(log.Contains("analytics.unreadable"));
        }
    }
}
