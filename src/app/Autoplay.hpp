#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/GameAssets.hpp"
#include "core/BigInt.hpp"

namespace app {

struct AutoplayOptions {
    int drops = 100;
    XType risk = XType::low;
    int slots = 9;
    std::optional<BigInt> bet;
    std::optional<uint32_t> seed;
    float dropInterval = 0.2f;  // game seconds between presses of the drop button
    float stuckAfter = 30.0f;   // a ball in play this long counts as stuck
};

struct AutoplayResult {
    int drops = 0;    // presses that took a bet
    int balls = 0;    // balls that came into play (lines add more)
    int landed = 0;
    int stuck = 0;
    bool ranDry = false;  // stopped early: the wallet was empty with no ball in play
    BigInt before, after, staked;
    double gameSeconds = 0;
};

/// Plays the real game without a window: presses drop like a player would, lets physics carry
/// every ball into a slot, pays, saves. Stops early when the wallet is empty.
AutoplayResult Autoplay(const GameAssets& assets, const AutoplayOptions& options);

}  // namespace app
