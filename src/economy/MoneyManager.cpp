#include "economy/MoneyManager.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "core/Money.hpp"
#include "core/Spawner.hpp"
#include "core/StakeBook.hpp"
#include "economy/MoneyAnimateView.hpp"
#include "economy/RankPopUpController.hpp"
#include "economy/ShopManager.hpp"
#include "foundation/PoolManager.hpp"
#include "platform/Log.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/kit/TuningKeys.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace {
constexpr const char* kMoneyKey = "Money";
constexpr const char* kLastNonZeroKey = "LastNonZeroAmount";
const BigInt kWarningLimit(4000);
}  // namespace

namespace {

int32_t StartingMoney() {
    // A start of 0 is a designer's choice (the first press offers gems); below it is a debt.
    const engine::TuningKey& start = engine::tuning::kStartCurrency;
    return engine::RemoteTuning::GetInt(start.name, start.IntDefault(), start.min, start.max);
}

}  // namespace

void MoneyManager::Start() {
    defaultMoney = StartingMoney();
    LoadMoney();
}

namespace {

using StoredValue = engine::SettingsStore::StoredValue;

/// An amount read exactly from whatever the store holds: the game writes decimal text, but a
/// balance stored as a number (by a tool, an older build) is that number. Reals count only when
/// whole and small enough for a double to hold every digit.
std::optional<BigInt> AmountFrom(const StoredValue& stored) {
    BigInt amount;
    if (stored.kind == StoredValue::Kind::Real) {
        constexpr double kExact = 9007199254740992.0;  // 2^53
        if (!(std::fabs(stored.real) <= kExact) || stored.real != std::trunc(stored.real))
            return std::nullopt;
        if (!BigInt::TryParse(fmt::format("{:.0f}", stored.real), amount)) return std::nullopt;
        return amount;
    }
    if (!BigInt::TryParse(stored.text, amount)) return std::nullopt;
    return amount;
}

std::string Describe(const StoredValue& stored) {
    switch (stored.kind) {
        case StoredValue::Kind::Real: return "the number " + stored.text;
        case StoredValue::Kind::Blob: return fmt::format("a blob of {} bytes", stored.text.size());
        default: break;
    }
    constexpr size_t kShown = 40;
    return fmt::format("\"{}{}\"", stored.text.substr(0, kShown),
                       stored.text.size() > kShown ? "..." : "");
}

/// The amount under `key`, or `fallback` when there is none. A value that is no amount of 0 or
/// more is copied aside under "<key>.unreadable" first (saved with the next save, in the same
/// transaction that replaces it) and reported once: from then on the key holds `fallback`.
BigInt ReadAmount(engine::SettingsStore& store, const std::string& key, const BigInt& fallback,
                  const char* what) {
    const auto stored = store.GetStored(key);
    if (!stored) return fallback;
    if (const auto amount = AmountFrom(*stored); amount && *amount >= 0) return *amount;
    std::string copyKey = key + ".unreadable";
    for (int n = 2; store.HasKey(copyKey); ++n) copyKey = fmt::format("{}.unreadable-{}", key, n);
    store.CopyValue(key, copyKey);
    store.SetString(key, fallback.ToString());
    engine::Log::Error(fmt::format(
        "MoneyManager: the stored {} ({}) is not an amount the game can use; kept it under "
        "\"{}\" and playing from {}",
        what, Describe(*stored), copyKey, fallback.ToString()));
    return fallback;
}

}  // namespace

void MoneyManager::SettleStakesLeftInFlight() {
    const auto stakes = StakeBook::All();
    if (stakes.empty()) {
        StakeBook::ForgetLandings();  // notes left by a game whose saves all went through
        return;
    }
    auto& store = engine::SettingsStore::Shared();
    BigInt money = ReadAmount(store, kMoneyKey, BigInt(StartingMoney()), "balance");
    BigInt lastNonZero = ReadAmount(store, kLastNonZeroKey, BigInt(0), "last balance");
    BigInt staked, paid;
    int falling = 0, landed = 0;
    std::vector<std::string> unreadable;
    for (const auto& found : stakes) {
        if (!found.stake) {
            unreadable.push_back(found.key);  // kept as it is: nothing is paid for it
            continue;
        }
        BigInt payout;
        try {
            payout = found.stake->Payout();
        } catch (const std::overflow_error&) {
            unreadable.push_back(found.key);
            continue;
        }
        staked += found.stake->value;
        paid += payout;
        money += payout;
        // A ball that had landed is paid here all the same: its payment was never saved.
        if (found.landed)
            ++landed;
        else
            ++falling;
        store.Remove(found.key);
    }
    if (falling + landed > 0) {
        if (money > 0) lastNonZero = money;
        store.SetString(kMoneyKey, money.ToString());
        store.SetString(kLastNonZeroKey, lastNonZero.ToString());
        if (store.Save()) StakeBook::ForgetLandings();
    }
    std::string line = fmt::format("{} {} still falling when the game last stopped", falling,
                                   falling == 1 ? "ball was" : "balls were");
    if (landed > 0)
        line += fmt::format(" and {} had landed before {} payment was saved", landed,
                            landed == 1 ? "its" : "their");
    line += fmt::format(": paid {} for stakes of {}, as their drops land; balance now {}",
                        FormatMoney(paid), FormatMoney(staked), FormatMoney(money));
    if (!unreadable.empty())
        line +=
            fmt::format(" ({} unreadable stake(s) kept unpaid under \"{}\"{})", unreadable.size(),
                        unreadable.front(), unreadable.size() > 1 ? " and after it" : "");
    engine::Log::Info(line);
}

void MoneyManager::LoadMoney() {
    auto& store = engine::SettingsStore::Shared();
    if (store.Revision() == storedRevision_) {
        money = storedMoney_;
        lastNonZeroAmount = storedLastNonZero_;
        return;
    }
    money = ReadAmount(store, kMoneyKey, GetDefaultMoney(), "balance");
    lastNonZeroAmount = ReadAmount(store, kLastNonZeroKey, BigInt(0), "last balance");
    // What was read is what the store holds now, but for a missing key: the default depends on
    // the tuning, so that case is read again.
    if (store.HasKey(kMoneyKey)) RememberStored();
}

void MoneyManager::RememberStored() {
    storedRevision_ = engine::SettingsStore::Shared().Revision();
    storedMoney_ = money;
    storedLastNonZero_ = lastNonZeroAmount;
}

void MoneyManager::StoreMoney() {
    auto& store = engine::SettingsStore::Shared();
    store.SetString(kMoneyKey, money.ToString());
    store.SetString(kLastNonZeroKey, lastNonZeroAmount.ToString());
    // A negative amount is read back as unreadable (kept aside): that is left to LoadMoney.
    if (money >= 0 && lastNonZeroAmount >= 0)
        RememberStored();
    else
        storedRevision_ = 0;
}

void MoneyManager::OnApplicationQuit() {
    if (paymentUnsaved_)
        engine::SettingsStore::Shared().Save();
    else
        engine::SettingsStore::WaitForShared();
    paymentUnsaved_ = false;
    Singleton::OnApplicationQuit();
}

void MoneyManager::SaveMoney() {
    StoreMoney();
    engine::SettingsStore::Shared().SaveSoon();
    paymentUnsaved_ = false;
    if (shopManager) shopManager->UpdateUI();
}

void MoneyManager::AddMoney(const BigInt& amount, float xValue, bool isGolden, bool keptByStake) {
    money = money + amount;
    if (money > 0) {
        auto* pools = Managers_Controllers::PoolManager::Instance();
        engine::GameObject* object =
            (pools && animate) ? pools->SpawnFromPool(animate->gameObject().name) : nullptr;
        if (MoneyAnimateView* view = object ? object->GetComponent<MoneyAnimateView>() : nullptr) {
            if (start) object->SetParent(start->Parent());
            Spawner* spawner = Spawner::Instance();
            const engine::Color color = !spawner      ? engine::Color::White()
                                        : isGolden    ? spawner->GoldColor()
                                        : xValue >= 1 ? spawner->GreenColor()
                                                      : spawner->RedColor();
            const BigInt shown = amount < 0 ? amount * BigInt(-1) : amount;
            if (start && end) view->AnimateTrigger(*start, *end, FormatMoney(shown), color);
        }
        lastNonZeroAmount = money;
    }
    StoreMoney();
    // While other balls fall, a save comes soon (the next drop or landing); the last ball of a
    // run saves at once, so a board at rest has its balance stored as it shows.
    const Spawner* spawner = keptByStake ? Spawner::Instance() : nullptr;
    if (spawner && spawner->BallsInPlay() > 1) {
        paymentUnsaved_ = true;
    } else {
        engine::SettingsStore::Shared().SaveSoon();
        paymentUnsaved_ = false;
    }
    if (shopManager) shopManager->UpdateUI();
    if (rankPopUpController) rankPopUpController->RankControl();
    if (warning) warning->SetActive(money <= kWarningLimit);
}

void MoneyManager::SubtractMoney(const BigInt& amount) {
    if (money >= amount) {
        money = money - amount;
        if (money > 0) lastNonZeroAmount = money;
        SaveMoney();
    } else {
        engine::Log::Warning("Yeterli paranız yok!");
    }
}

const BigInt& MoneyManager::GetMoney() const {
    engine::SettingsStore::WaitForShared();
    return money;
}
const BigInt& MoneyManager::GetLastNonZeroAmount() const {
    engine::SettingsStore::WaitForShared();
    return lastNonZeroAmount;
}
std::string MoneyManager::GetFormattedMoney() const { return FormatMoney(GetMoney()); }
std::string MoneyManager::GetFormattedLastNonZeroAmount() const {
    return FormatMoney(GetLastNonZeroAmount());
}
std::string MoneyManager::FormatMoney(const BigInt& value) { return ::FormatMoney(value); }
