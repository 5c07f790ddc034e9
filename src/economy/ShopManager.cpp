/*
 * Runs the bet and drop buttons: Start hooks them up, the handlers change selectedAmount or spend
 * it, and UpdateUI then reloads the balance, fits the bet to it and refreshes both texts.
 * HalveAmount may leave a bet above the balance for UpdateUI to correct. BuyItem depends on that
 * fit, as it spends selectedAmount without comparing it with the balance.
 */
#include "economy/ShopManager.hpp"

#include "core/Money.hpp"
#include "core/Spawner.hpp"
#include "economy/ButtonDisableController.hpp"
#include "economy/MoneyManager.hpp"
#include "presentation/SoundManager.hpp"

namespace {
const BigInt kMinimumBet(50);

void PlaySound(Manager::Sound Manager::SoundData::*which) {
    if (auto* sound = Manager::SoundManager::Instance(); sound && sound->soundData)
        sound->PlayOneShot(sound->soundData->*which);
}
}  // namespace

void ShopManager::Start() {
    moneyManager = MoneyManager::Instance();
    selectedAmount = BigInt::Parse("50");
    if (halveButton) halveButton->AddListener([this] { HalveAmount(); });
    if (doubleButton) doubleButton->AddListener([this] { DoubleAmount(); });
    if (buyButton) buyButton->AddListener([this] { BuyItem(); });
    UpdateUI();
}

void ShopManager::HalveAmount() {
    selectedAmount = MultiplyWithFixedPoint(selectedAmount, 0.5f);
    // With a balance of 30, halving a bet of 30 gives 15, which is raised to 50 here and brought
    // back to 30 by UpdateUI.
    if (selectedAmount < kMinimumBet) selectedAmount = kMinimumBet;
    PlaySound(&Manager::SoundData::currencyChanged);
    UpdateUI();
}

void ShopManager::DoubleAmount() {
    selectedAmount = MultiplyWithFixedPoint(selectedAmount, 2.0f);
    if (moneyManager && selectedAmount > moneyManager->money) selectedAmount = moneyManager->money;
    PlaySound(&Manager::SoundData::currencyChanged);
    UpdateUI();
}

void ShopManager::BuyItem() {
    if (!moneyManager) return;
    if (tablesPending) {
        if (onTablesPending) onTablesPending();
        return;
    }
    if (moneyManager->money > 0) {  // the field: a drop never waits for the last one's save
        // The bet is taken after the ball is asked for, whether or not a ball was made.
        if (auto* spawner = Spawner::Instance()) spawner->Spawn(selectedAmount);
        const BigInt bet = selectedAmount;
        moneyManager->SubtractMoney(selectedAmount);
        if (onDropped) onDropped(bet);
        PlaySound(&Manager::SoundData::clickSound);
    } else {
        auto* balls = ButtonDisableController::Instance();
        // Children of the controller's object count as balls in play; with no controller there are
        // none.
        const bool ballInPlay = balls && balls->gameObject().ChildCount() > 0;
        if (!ballInPlay && onEmptyWallet) onEmptyWallet();
        if (ballInPlay && onEmptyWalletBusy) onEmptyWalletBusy();
    }
    UpdateUI();
}

void ShopManager::UpdateUI() {
    if (!moneyManager) return;
    moneyManager->LoadMoney();
    // Shown at the next frame drawn, which waits for the saves in flight.
    const BigInt& balance = moneyManager->money;
    if (moneyText) moneyText->text = shownBalance_.Of(balance);
    if (selectedAmount > balance) {
        // A bet of 200 is kept here when the balance hits 0, and the bet becomes 0. Once money
        // returns, the line after this block restores it: a balance of 150 gives a bet of 150, one
        // of 500 gives 200.
        if (balance == 0) save = selectedAmount;
        selectedAmount = balance;
    }
    if (selectedAmount == 0) selectedAmount = save > balance ? balance : save;
    if (selectedAmountText) selectedAmountText->text = shownBet_.Of(selectedAmount);
}

const std::string& ShopManager::Shown::Of(const BigInt& value) {
    // Without valid, a first amount equal to the default one would show an empty text.
    if (!valid || value != amount) {
        text = MoneyManager::FormatMoney(value);
        amount = value;
        valid = true;
    }
    return text;
}
