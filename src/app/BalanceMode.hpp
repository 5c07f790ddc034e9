#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/GameAssets.hpp"

namespace app {

/// `pinfall balance`: what the tables return with and without each boost, and the solver.
struct BalanceOptions {
    std::optional<double> targetReturn;  // solve for this return instead of measuring
    bool highShare = false;              // the solver may set the share of high wins too
    double tolerance = 0.01;             // largest miss the solver accepts
    std::string risk;                    // only this risk (empty: every risk)
    int slots = 0;                       // only this slot count (0: every count)
    int jobs = 0;                        // processes and threads (0: every core)
    int sessions = 16;       // game sessions per board for the lines and the offers (0: none)
    int sessionDrops = 300;  // drops in each lines session
    int offerDrops = 3000;   // drops in each offers session (the first offer comes after 54 s)
    int start = 10000;       // a simulated session's start balance ...
    int bet = 50;            // ... its stake a drop ...
    int drops = 1000;        // ... and its length, for the spread of the balance
    int runs = 2000;         // simulated sessions for that spread
    std::optional<uint32_t> seed;
    std::string report;  // HTML report file
    std::string csv;     // CSV file
    std::string png;     // folder of PNG charts
};

/// Runs the mode; the exit code.
int RunBalance(const game::GameAssets& assets, const BalanceOptions& options);

}  // namespace app
