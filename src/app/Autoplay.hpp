#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsType.hpp"
#include "core/BallSave.hpp"
#include "game/GameAssets.hpp"
#include "core/BigInt.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace app {

struct AutoplayOptions {
    int drops = 100;
    XType risk = XType::low;
    int slots = engine::SlotCounts::kMin;
    std::optional<BigInt> bet;
    std::optional<uint32_t> seed;
    float dropInterval = 0.2f;  // game seconds between presses of the drop button
    float stuckAfter = 30.0f;   // a ball in play this long counts as stuck
    /// Take the offers as a player who watches ads would: the coin offer when the wallet runs
    /// dry, and every automatic boost offer (answered by the stand-in ad service).
    bool takeOffers = false;
    /// Keep this boost on for the whole session: granted at the start and again as soon as it
    /// has ended (the golden ball: whenever no trap is golden).
    std::optional<AdsType> keepBoost;
    /// The wallet holds this at the start (a session that must not run dry keeps its bet).
    std::optional<BigInt> startBalance;
    /// The automatic boost offers run from the start, as with ads switched on remotely.
    bool armOffers = false;
    std::function<void(int drops)> progress;  // after every press that took a bet
};

struct AutoplayResult {
    int drops = 0;  // presses that took a bet
    int balls = 0;  // balls that came into play (lines add more)
    int landed = 0;
    int stuck = 0;
    bool unplayable = false;  // the scene could not be built from the assets (said in one line)
    bool ranDry = false;      // stopped early: the wallet was empty with no ball in play
    int offers = 0;           // offers taken (coin offers and boosts)
    BigInt before, after, staked;
    BigInt offered;  // what the coin offers paid (not a payout of the board)
    double gameSeconds = 0;
    std::vector<BallSave> tableInPlay;  // the spawner's table at the end, in its order then
};

/// Plays the real game without a window: presses drop like a player would, lets physics carry
/// every ball into a slot, pays, saves. Stops early when the wallet is empty (unless it takes
/// the coin offer then).
AutoplayResult Autoplay(const game::GameAssets& assets, const AutoplayOptions& options);

}  // namespace app
