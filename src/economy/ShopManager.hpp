#pragma once

#include <functional>
#include <string>

#include "core/BigInt.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

class MoneyManager;

/// The bet and drop controls: halve and double the bet, drop a ball worth it, show balance
/// and bet. The bet stays within the balance and is remembered while the wallet is empty.
class ShopManager : public engine::ComponentBase<ShopManager> {
public:
    engine::Button* halveButton = nullptr;
    engine::Button* doubleButton = nullptr;
    engine::Button* buyButton = nullptr;
    engine::Text* moneyText = nullptr;
    engine::Text* selectedAmountText = nullptr;
    MoneyManager* moneyManager = nullptr;
    BigInt selectedAmount;
    BigInt save;
    /// Told of every drop that took a bet (play stats); the bet rules are not its business.
    std::function<void(const BigInt& bet)> onDropped;
    /// Told when DROP is pressed with an empty wallet and no ball in play: the coin offer opens
    /// (set by the scene builder).
    std::function<void()> onEmptyWallet;
    /// DROP with an empty wallet while balls still fall: nothing to drop, nothing offered yet
    /// (the line that says why).
    std::function<void()> onEmptyWalletBusy;
    /// While set, DROP takes no bet and drops nothing: the drop tables are still being checked
    /// (set by the window's start until its check has passed).
    bool tablesPending = false;
    /// Told of a DROP refused while the tables are being checked (the look that says why).
    std::function<void()> onTablesPending;

    void Start() override;
    void HalveAmount();
    void DoubleAmount();
    void BuyItem();
    void UpdateUI();

private:
    /// An amount's text as last shown: the balance and the bet are shown again after every drop
    /// and landing, and the bet mostly has not changed.
    struct Shown {
        bool valid = false;
        BigInt amount;
        std::string text;
        const std::string& Of(const BigInt& value);
    };
    Shown shownBalance_, shownBet_;
};
