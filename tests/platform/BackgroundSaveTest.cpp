// The wallet hands its saves to the store's writer thread. Handed over in a row, they reach the
// file in order; one that fails there is said once, keeps its changes and goes with the next save.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"
#include "support/OtherConnection.hpp"
#include "support/LogCapture.hpp"

namespace {

using engine::LogLevel;
using engine::SettingsStore;
using testing_support::OtherConnection;

// Adds one for each entry at error level, so lines of other levels cannot disturb the exact counts
// expected below.
int Errors(const testing_support::LogCapture& log) {
    int count = 0;
    for (const auto& entry : log.entries) count += entry.level == LogLevel::Error;
    return count;
}

}  // namespace

// Each case starts from a saved "Level" of 0 and hands over several saves without waiting in
// between, so the writer may still be busy with an earlier one when the next arrives. What counts
// is the last value on disk.
TEST(BackgroundSave, HandOversInARowEndWithTheLaterValuesOnDisk) {
    const struct {
        const char* name;
        std::function<void(SettingsStore&)> play;
        // "(none)" stands for a key without a row.
        const char* stored;  // "Level" on disk afterwards
    } cases[] = {
        {"written again",
         [](SettingsStore& s) {
             s.SetInt("Level", 1);
             s.SaveSoon();
             s.SetInt("Level", 2);
             s.SaveSoon();
         },
         "2"},
        {"written, then removed",
         [](SettingsStore& s) {
             s.SetInt("Level", 1);
             s.SaveSoon();
             // The row is already on disk from the setup, so the removal has to delete it there
             // and not merely cancel the write before it.
             s.Remove("Level");
             s.SaveSoon();
         },
         "(none)"},
        {"removed, then written",
         [](SettingsStore& s) {
             s.Remove("Level");
             s.SaveSoon();
             s.SetInt("Level", 5);
             s.SaveSoon();
         },
         "5"},
        {"hundreds, faster than the writer commits",
         [](SettingsStore& s) {
             // The last round has i = 499, which leaves "Level" at 499 whatever number of commits
             // the writer needed on the way.
             for (int i = 0; i < 500; ++i) {
                 s.SetInt("Level", i);
                 s.SetString("Money", std::to_string(1000 - i));
                 s.SaveSoon();
             }
         },
         "499"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchFolder folder;
        const auto db = folder / "settings.db";
        {
            SettingsStore store(db);
            store.SetInt("Level", 0);
            // Saved at once rather than handed over, so the starting row is certain to be on disk
            // before the case plays.
            ASSERT_TRUE(store.Save());
            c.play(store);
            // The other connection sees only committed data, so reading without this wait could
            // catch an earlier value.
            store.WaitForSaves();
            EXPECT_EQ(store.PendingCount(), 0);
            EXPECT_EQ(OtherConnection(db).Stored("Level"), c.stored);
            store.SetInt("Level", 77);
            // No wait follows: the destructor at the end of this block has to commit the 77
            // itself.
            store.SaveSoon();
        }  // closing commits what was handed over
        EXPECT_EQ(OtherConnection(db).Stored("Level"), "77");
    }
}

TEST(BackgroundSave, AFailedCommitIsSaidOnceAndItsChangesGoWithTheNextSave) {
    testing_support::ScratchFolder folder;
    const auto db = folder / "settings.db";
    SettingsStore store(db);
    store.SetInt("Level", 1);
    ASSERT_TRUE(store.Save());
    // A second connection holds the database so that the store's commits fail, until Release()
    // below lets them through again.
    OtherConnection holder(db);
    ASSERT_TRUE(holder.Hold());
    testing_support::LogCapture log;

    store.SetInt("Level", 2);
    store.SetString("Money", "5");
    store.SaveSoon();
    // Nothing waits for the writer before this, so SavesFailing() has to answer for the save that
    // was just handed over.
    EXPECT_TRUE(store.SavesFailing()) << "a failed commit is not said";
    // Two keys changed since the last good save, "Level" and "Money", and both must still count as
    // pending.
    EXPECT_EQ(store.PendingCount(), 2) << "the failed commit's changes are dropped";
    EXPECT_TRUE(store.Unsaved("Money"));
    // Replaces the unsaved 2, so the next good save must write 3 and the 2 must never come back
    // over it.
    store.SetInt("Level", 3);
    store.SaveSoon();
    store.WaitForSaves();
    EXPECT_EQ(Errors(log), 1) << "every failed commit is said";
    EXPECT_TRUE(log.Contains("Could not save settings to " + db.string()));
    // Still the value of the first save: nothing of the two failed commits may show on disk.
    EXPECT_EQ(OtherConnection(db).Stored("Level"), "1");

    holder.Release();
    // Only "Sound" changes here, so "Level" 3 and "Money" 5 can reach the file only as changes
    // kept from the failed commits.
    store.SetInt("Sound", 0);
    store.SaveSoon();
    EXPECT_FALSE(store.SavesFailing());
    EXPECT_EQ(store.PendingCount(), 0);
    OtherConnection reader(db);
    EXPECT_EQ(reader.Stored("Level"), "3");
    EXPECT_EQ(reader.Stored("Money"), "5");
    EXPECT_EQ(reader.Stored("Sound"), "0");
    EXPECT_EQ(Errors(log), 1);
}
