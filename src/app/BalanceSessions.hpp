#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ads/AdsType.hpp"
#include "core/XType.hpp"
#include "game/GameAssets.hpp"

namespace app {

/// One session of the real game played headless for the balance figures: a board, a boost kept
/// on (or the automatic offers taken), a fixed bet and a wallet that never runs dry.
struct SessionJob {
    int slots = 9;
    XType risk = XType::low;
    std::optional<AdsType> boost;  // kept on for the whole session
    bool offers = false;           // automatic boost offers from the start, every one taken
    int drops = 300;
    uint32_t seed = 1;
};

/// What the board paid in one session, per unit of what was staked (offer money left out).
struct SessionOutcome {
    bool played = false;  // the session ran to its end (else it is left out of the figures)
    double staked = 0;
    double paid = 0;
    int balls = 0;   // balls that came into play, extra balls included
    int stuck = 0;   // balls that did not land in time
    int offers = 0;  // offers taken
    double Return() const { return staked > 0 ? paid / staked : 0; }
};

/// Plays every job in a process of its own (the game's services are one per process), `jobs`
/// at a time, each on a throwaway data folder. `progress` hears the sessions done.
std::vector<SessionOutcome> RunSessions(const game::GameAssets& assets,
                                        const std::vector<SessionJob>& sessions, int jobs,
                                        const std::function<void(int done)>& progress = {});

}  // namespace app
