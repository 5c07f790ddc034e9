#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/GameAssets.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace tools {

struct SimulateOptions {
    int row = engine::SlotCounts::BoxCount(engine::SlotCounts::kMin);  // slot count - 1
    int start = 10000;
    int bet = 100;
    int count = 1000;
    bool fast = false;             // distribution-equal integer mode instead of the faithful one
    std::optional<uint32_t> seed;  // the same seed gives the same report
    std::string plot;              // PNG chart of the landings, when given
    std::string csv;               // landings per slot as CSV, when given
    int jobs = 1;                  // threads for placing each record in its slot
};

/// `pinfall simulate`: the balance simulator over the shipped tables of one board, its report
/// lines and exact balances, what the tables return in the long run, and the landings per slot
/// (terminal, and a chart and a CSV on request). Prints to stdout; the exit code.
int RunSimulation(const game::GameAssets& assets, const SimulateOptions& options);

}  // namespace tools
