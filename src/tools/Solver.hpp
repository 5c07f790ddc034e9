#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/GameDifficulty.hpp"
#include "tools/BalanceMath.hpp"

namespace tools {

/// What a designer asks: bring these boards to a long-run return per drop.
struct SolveRequest {
    std::vector<BalanceBoard> boards;
    double target = 0.95;
    double tolerance = 0.01;               // largest miss of any board that still counts as reached
    bool highShare = false;                // search the share of high wins too (one for every risk)
    std::array<int, 3> chance{5, 10, 15};  // the tuning in force, kept where nothing is asked
    GameDifficulty difficulty{2.0f, 30};
};

/// The tuning found: whole win percentages per risk (and the high-win share when asked) whose
/// closed-form return is nearest the target on every board asked, the largest miss deciding.
struct SolveResult {
    bool reached = false;
    std::array<int, 3> chance{};
    GameDifficulty difficulty;
    std::vector<double> returns;  // per board of the request, under the answer
    double worst = 0;             // largest |return - target|
    std::string refusal;          // one line, when not reached
    std::string explanation;      // lines for the designer: the answer board by board
};

/// Win chances are whole percents (the tuning keys take whole numbers), so a target is met to
/// within the step one percent makes; the high-win share gives a second, finer step.
SolveResult SolveTuning(const SolveRequest& request);

/// The tuning file `--tuning` reads: the three win percentages and the difficulty record.
std::string TuningJson(const std::array<int, 3>& chance, const GameDifficulty& difficulty);

}  // namespace tools
