#pragma once

// The links between the game's folders that no lower folder may make itself: a lower part
// raises a notification (or calls a callback it is given) and these subscribe the higher
// parts to it, in the order the game wants the effects. Used by the scene builder and by the
// tests' small scenes, so both wire the game the same way.

class Ball;
class GemsOfferedPopUp;
class JackPotController;
class JackPotView;
class MoneyManager;
class NoRiskZoneView;
class ShopManager;
class Spawner;
class XButtonController;
namespace Manager {
class SoundManager;
}

namespace game {

/// Every slot's payment goes into the wallet (before anything else hears of the landing).
void PayIntoWallet(XButtonController& row, MoneyManager& wallet);

/// The ball template and the spawner ask `row` for the risk level, the slot count and what a
/// slot pays; a landing ball plays the landing sound at its slot's pitch (`sound` may be null:
/// silent).
void LinkDrops(Ball& ballTemplate, Spawner& spawner, XButtonController& row,
               Manager::SoundManager* sound);

/// The slot row's changes reach the boosts: a no-risk zone switched off makes its boost button
/// usable again; a new slot count does the same for the jackpot button, then ends the jackpot.
/// Any of the three may be null (a scene without that boost).
void LinkRowToBoosts(XButtonController& row, NoRiskZoneView* noRiskView, JackPotView* jackPotView,
                     JackPotController* jackpot);

/// DROP with an empty wallet and no ball in play opens the coin offer.
void LinkEmptyWallet(ShopManager& shop, GemsOfferedPopUp& coinOffer);

}  // namespace game
