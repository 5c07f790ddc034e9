// The stored balance as the wallet finds it: written by this game, by a tool or an older build,
// or damaged. What can be read exactly is the balance; anything else is kept aside before the
// wallet ever writes over it, and said once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

#include "platform/SettingsStore.hpp"
#include "support/LogCapture.hpp"
#include "support/MiniGame.hpp"

namespace {

using testing_support::MiniGame;

/// Runs SQL on the game's database with a connection of its own, as another program would.
std::string Sql(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* connection = nullptr;
    sqlite3_open(db.c_str(), &connection);
    std::string result;
    auto collect = [](void* out, int columns, char** values, char**) {
        for (int c = 0; c < columns; ++c)
            *static_cast<std::string*>(out) +=
                (c ? "|" : "") + std::string(values[c] ? values[c] : "NULL");
        return 0;
    };
    char* error = nullptr;
    if (sqlite3_exec(connection, sql.c_str(), collect, &result, &error) != SQLITE_OK)
        result = std::string("error: ") + error;
    sqlite3_free(error);
    sqlite3_close(connection);
    return result;
}

BigInt Amount(const char* digits) {
    BigInt amount;
    BigInt::TryParse(digits, amount);
    return amount;
}

/// A game whose database holds `value` (an SQL literal) under `key` before the wallet starts.
struct StoredGame {
    MiniGame game{false};
    std::filesystem::path db = game.data.path / "settings.db";
    StoredGame(const std::string& key, const std::string& value) {
        Sql(db, "INSERT INTO settings (key, value) VALUES ('" + key + "', " + value + ")");
        game.data.ReopenStore();
    }
};

TEST(StoredBalance, ANumberStoredWhereTheGameWritesTextIsReadExactly) {
    const std::pair<const char*, BigInt> readable[] = {
        {"9805", BigInt(9805)},   {"12345678901", Amount("12345678901")},  // beyond 32 bits
        {"9805.0", BigInt(9805)}, {"X'39383035'", BigInt(9805)},           // the digits as a blob
        {"'9805'", BigInt(9805)},                                          // as the game writes it
    };
    for (const auto& [value, balance] : readable) {
        SCOPED_TRACE(value);
        StoredGame stored("Money", value);
        testing_support::LogCapture log;
        stored.game.scene.RunFrames(1);
        EXPECT_EQ(stored.game.wallet->GetMoney(), balance);
        EXPECT_TRUE(log.entries.empty());
        stored.game.wallet->SubtractMoney(BigInt(5));  // saved as text from now on
        engine::SettingsStore::WaitForShared();        // the save is the writer thread's
        EXPECT_EQ(Sql(stored.db, "SELECT typeof(value), value FROM settings WHERE key = 'Money'"),
                  "text|" + (balance - BigInt(5)).ToString());
    }
}

TEST(StoredBalance, AValueThatIsNoBalanceIsKeptAsideThenReplacedAndReportedOnce) {
    struct Case {
        const char* key;
        const char* value;
        const char* keptAs;  // typeof|quote() of the copy after the next save
        BigInt loaded;
    } cases[] = {
        {"Money", "'12abc'", "text|'12abc'", BigInt(10000)},
        {"Money", "'-50'", "text|'-50'", BigInt(10000)},
        {"Money", "-50", "integer|-50", BigInt(10000)},
        {"Money", "9805.5", "real|9805.5", BigInt(10000)},
        {"Money", "1e300", "real|1.0e+300", BigInt(10000)},
        {"Money", "X'00FF'", "blob|X'00FF'", BigInt(10000)},
        {"LastNonZeroAmount", "'x'", "text|'x'", BigInt(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        StoredGame stored(c.key, c.value);
        testing_support::LogCapture log;
        stored.game.scene.RunFrames(1);
        MoneyManager& wallet = *stored.game.wallet;
        for (int redraw = 0; redraw < 16; ++redraw)
            wallet.LoadMoney();  // the bet selector reloads often
        EXPECT_EQ(std::string(c.key) == "Money" ? wallet.GetMoney() : wallet.GetLastNonZeroAmount(),
                  c.loaded);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].level, engine::LogLevel::Error);
        EXPECT_TRUE(log.Contains(std::string("kept it under \"") + c.key + ".unreadable\""));

        // Until the wallet saves, the file still holds the original alone.
        const std::string copy =
            "SELECT typeof(value) || '|' || quote(value) FROM settings WHERE key = '" +
            std::string(c.key) + ".unreadable'";
        EXPECT_EQ(Sql(stored.db, copy), "");
        wallet.SubtractMoney(BigInt(1));
        engine::SettingsStore::WaitForShared();
        EXPECT_EQ(Sql(stored.db, copy), c.keptAs);
    }
}

TEST(StoredBalance, ASecondUnreadableValueDoesNotOverwriteTheFirstCopy) {
    StoredGame stored("Money.unreadable", "'from before'");
    Sql(stored.db, "INSERT INTO settings (key, value) VALUES ('Money', 'junk')");
    stored.game.data.ReopenStore();
    stored.game.scene.RunFrames(1);
    stored.game.wallet->SubtractMoney(BigInt(1));
    engine::SettingsStore::WaitForShared();
    EXPECT_EQ(Sql(stored.db, "SELECT value FROM settings WHERE key = 'Money.unreadable'"),
              "from before");
    EXPECT_EQ(Sql(stored.db, "SELECT value FROM settings WHERE key = 'Money.unreadable-2'"),
              "junk");
}

TEST(StoredBalance, ANegativeStartingBalanceFromTuningIsRefused) {
    for (const auto& [tuned, balance] : {std::pair{-5, 10000}, {0, 0}}) {
        SCOPED_TRACE(tuned);
        MiniGame game(false);
        engine::RemoteTuning::SetValuesForTest({{"game_start_currency", tuned}});
        testing_support::LogCapture log;
        game.scene.RunFrames(1);
        engine::RemoteTuning::Clear();
        EXPECT_EQ(game.wallet->GetMoney(), BigInt(balance));
        EXPECT_EQ(
            log.Contains("\"game_start_currency\" = -5 is outside 0..2147483647; using 10000"),
            tuned < 0);
    }
}

}  // namespace
