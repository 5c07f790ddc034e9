/*
 * Connects already built game parts by subscribing lambdas to notifications of the slots, the row
 * and the ball template, and by setting one shop callback. An event then goes straight from the
 * part that raises it into a method of the wallet, sound, boosts or coin offer. The lambdas hold
 * plain references and pointers, so those targets must live as long as the notifications can fire.
 */
#include "game/SceneLinks.hpp"

#include "ads/GemsOfferedPopUp.hpp"
#include "ads/JackPotView.hpp"
#include "ads/NoRiskZoneView.hpp"
#include "board/JackPotController.hpp"
#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "core/XButtonController.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "presentation/SoundManager.hpp"

namespace game {

void PayIntoWallet(XButtonController& row, MoneyManager& wallet) {
    // Only slots already in xButtons are subscribed, so the row has to be filled before this call.
    for (XButton* slot : row.xButtons)
        slot->paid.Subscribe([&wallet](XButton&, const BigInt&, const BigInt& payout,
                                       float multiplier, bool golden, bool keptByStake) {
            wallet.AddMoney(payout, multiplier, golden, keptByStake);
        });
}

void LinkDrops(Ball& ballTemplate, Spawner& spawner, XButtonController& row,
               Manager::SoundManager* sound) {
    ballTemplate.row = &row;
    spawner.row = &row;
    if (sound)
        ballTemplate.landed.Subscribe(
            [sound](const XButton& slot) { sound->BoxTrigger(slot.pitchValues); });
}

void LinkRowToBoosts(XButtonController& row, NoRiskZoneView* noRiskView, JackPotView* jackPotView,
                     JackPotController* jackpot) {
    if (noRiskView) row.noRiskDisabled.Subscribe([noRiskView] { noRiskView->ButtonActive(); });
    if (jackPotView)
        row.slotCountChanged.Subscribe([jackPotView](int) { jackPotView->ButtonActive(); });
    if (jackpot) row.slotCountChanged.Subscribe([jackpot](int) { jackpot->JackPotFinish(); });
}

void LinkEmptyWallet(ShopManager& shop, GemsOfferedPopUp& coinOffer) {
    shop.onEmptyWallet = [&coinOffer] { coinOffer.OpenAuto(); };
}

}  // namespace game
