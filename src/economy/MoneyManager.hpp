#pragma once

#include <cstdint>
#include <string>

#include "core/BigInt.hpp"
#include "foundation/Singleton.hpp"
#include "platform/ui/Text.hpp"

class ShopManager;
class RankPopUpController;

/// The wallet: the one owner of the player's balance. Every change is handed to the store's
/// writer at once, but for a landing whose stored stake already pays it (a restart pays the same)
/// while other balls still fall: that one goes with the next save. Every payment shows a flying
/// payout text and refreshes the bet selector. The balance as the outside sees it (GetMoney and
/// the formatted amounts) waits for those saves to be stored; game logic that only needs the
/// number (can the bet be paid?) reads `money`.
class MoneyManager : public Misc::Singleton<MoneyManager> {
public:
    BigInt money;
    BigInt lastNonZeroAmount;
    ShopManager* shopManager = nullptr;
    RankPopUpController* rankPopUpController = nullptr;  // rank-up check after every payment
    engine::Text* animate = nullptr;      // payout-text template; its object's name is the pool key
    engine::GameObject* start = nullptr;  // where payout texts appear
    engine::GameObject* end = nullptr;    // where they fly to
    engine::GameObject* warning = nullptr;  // low-balance warning
    int32_t defaultMoney = 0;

    void Start() override;
    /// A payment left for the next save is saved now: the game is ending.
    void OnApplicationQuit() override;

    BigInt GetDefaultMoney() const { return BigInt(defaultMoney); }
    void LoadMoney();
    void SaveMoney();
    /// `keptByStake`: the store already keeps this payment (see StakeBook::Close).
    void AddMoney(const BigInt& amount, float xValue, bool isGolden, bool keptByStake = false);
    void SubtractMoney(const BigInt& amount);
    /// The balance once it is stored (waits for the saves in flight).
    const BigInt& GetMoney() const;
    const BigInt& GetLastNonZeroAmount() const;
    std::string GetFormattedMoney() const;
    std::string GetFormattedLastNonZeroAmount() const;
    static std::string FormatMoney(const BigInt& value);

    /// Pays into the stored balance the stakes of bought balls that were still falling when the
    /// game last stopped without landing them (killed, crashed): each exactly what its recorded
    /// drop lands in, in one save that also removes the stakes, so each is paid once. Balls that
    /// had landed just before the stop, their payment left to a save that never came, are paid
    /// the same way; one line says how many were falling, how many had landed and what was paid.
    /// Run at start-up before the game scene loads the balance.
    static void SettleStakesLeftInFlight();

private:
    /// Writes the balance to the store, for its next save.
    void StoreMoney();
    /// Notes what the store now holds, so that LoadMoney need not read it again until it changes.
    void RememberStored();
    bool paymentUnsaved_ = false;  // a landing kept by its stake waits for the next save
    // The store's amounts as of its revision `storedRevision_` (0: none; revisions differ between
    // stores): the bet selector reloads the balance on every drop and landing, and the store has
    // mostly not changed since.
    uint64_t storedRevision_ = 0;
    BigInt storedMoney_, storedLastNonZero_;
};
