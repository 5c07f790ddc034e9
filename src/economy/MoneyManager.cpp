#include "economy/MoneyManager.hpp"

#include <stdexcept>

#include "core/Money.hpp"
#include "core/Spawner.hpp"
#include "economy/MoneyAnimateView.hpp"
#include "economy/RankPopUpController.hpp"
#include "economy/ShopManager.hpp"
#include "foundation/PoolManager.hpp"
#include "platform/RemoteTuning.hpp"
#include "platform/SettingsStore.hpp"

namespace {
constexpr const char* kMoneyKey = "Money";
constexpr const char* kLastNonZeroKey = "LastNonZeroAmount";
const BigInt kWarningLimit(4000);
}  // namespace

void MoneyManager::Start() {
    defaultMoney = engine::RemoteTuning::GetInt("game_start_currency", 10000);
    LoadMoney();
}

void MoneyManager::LoadMoney() {
    auto& store = engine::SettingsStore::Shared();
    const std::string storedMoney = store.GetString(kMoneyKey, GetDefaultMoney().ToString());
    const std::string storedLast = store.GetString(kLastNonZeroKey, "0");
    // The game writes only plain decimal text here. Anything else stops the load and keeps the
    // amounts in memory, as they were.
    BigInt parsed;
    if (!BigInt::TryParse(storedMoney, parsed)) {
        engine::Log::Error("MoneyManager: the stored balance \"" + storedMoney + "\" does not parse");
        return;
    }
    money = parsed;
    if (!BigInt::TryParse(storedLast, parsed)) {
        engine::Log::Error("MoneyManager: the stored last balance \"" + storedLast + "\" does not parse");
        return;
    }
    lastNonZeroAmount = parsed;
}

void MoneyManager::SaveMoney() {
    auto& store = engine::SettingsStore::Shared();
    store.SetString(kMoneyKey, money.ToString());
    store.SetString(kLastNonZeroKey, lastNonZeroAmount.ToString());
    store.Save();
    if (shopManager) shopManager->UpdateUI();
}

void MoneyManager::AddMoney(const BigInt& amount, float xValue, bool isGolden) {
    money = money + amount;
    if (money > 0) {
        auto* pools = Managers_Controllers::PoolManager::Instance();
        engine::GameObject* object = (pools && animate) ? pools->SpawnFromPool(animate->gameObject().name) : nullptr;
        if (MoneyAnimateView* view = object ? object->GetComponent<MoneyAnimateView>() : nullptr) {
            if (start) object->SetParent(start->Parent());
            Spawner* spawner = Spawner::Instance();
            const engine::Color color = !spawner ? engine::Color::White()
                                        : isGolden ? spawner->GoldColor()
                                        : xValue >= 1 ? spawner->GreenColor()
                                                      : spawner->RedColor();
            const BigInt shown = amount < 0 ? amount * BigInt(-1) : amount;
            if (start && end) view->AnimateTrigger(*start, *end, FormatMoney(shown), color);
        }
        lastNonZeroAmount = money;
    }
    SaveMoney();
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

std::string MoneyManager::GetFormattedMoney() const { return FormatMoney(money); }
std::string MoneyManager::GetFormattedLastNonZeroAmount() const { return FormatMoney(lastNonZeroAmount); }
std::string MoneyManager::FormatMoney(const BigInt& value) { return ::FormatMoney(value); }
