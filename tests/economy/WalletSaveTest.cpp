// The wallet's saves commit on the store's writer thread while the game goes on. Whatever shows
// or reports the balance, or closes the store, waits for them: the file holds it by then.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "economy/MoneyManager.hpp"
#include "platform/Scene.hpp"
#include "platform/ScratchFolder.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "support/OtherConnection.hpp"

using engine::SettingsStore;

TEST(WalletSave, EveryOutsideLookAtTheBalanceFindsItOnDisk) {
    testing_support::ScratchFolder elsewhere;
    const auto other = elsewhere / "other.db";
    const struct {
        const char* name;
        std::function<void(MoneyManager&)> look;
    } cases[] = {
        {"the balance", [](MoneyManager& w) { EXPECT_EQ(w.GetMoney(), BigInt(9996)); }},
        {"the formatted balance",
         [](MoneyManager& w) { EXPECT_FALSE(w.GetFormattedMoney().empty()); }},
        {"a frame about to be drawn", [](MoneyManager&) { SettingsStore::WaitForShared(); }},
        {"the unsaved notice",
         [](MoneyManager&) { EXPECT_FALSE(SettingsStore::Shared().SavesFailing()); }},
        {"an explicit save", [](MoneyManager&) { EXPECT_TRUE(SettingsStore::Shared().Save()); }},
        {"closing the store", [](MoneyManager&) { SettingsStore::CloseShared(); }},
        {"opening another", [&other](MoneyManager&) { SettingsStore::OpenAt(other); }},
    };
    engine::RemoteTuning::Clear();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ScratchFolder folder;
        const auto db = folder / "settings.db";
        SettingsStore::OpenAt(db);
        {
            engine::Scene scene;
            MoneyManager& wallet = scene.CreateObject("Wallet").AddComponent<MoneyManager>();
            scene.RunFrames(1);
            wallet.SubtractMoney(BigInt(1));
            ASSERT_EQ(wallet.GetMoney(), BigInt(9999));
            // Another program holds the file for a moment: the next save waits in the writer.
            testing_support::OtherConnection holder(db);
            ASSERT_TRUE(holder.Hold());
            std::thread release([&holder] {
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                holder.Release();
            });
            wallet.SubtractMoney(BigInt(3));
            c.look(wallet);
            const std::string stored = testing_support::OtherConnection(db).Stored("Money");
            release.join();
            EXPECT_EQ(stored, "9996");
        }
        SettingsStore::CloseShared();
    }
}
