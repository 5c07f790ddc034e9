/*
 * Searches whole win percentages, and on request the high-win share, by trying them all and
 * keeping the tuning whose worst board miss is smallest. SolveTuning walks the shares, and for
 * each share BestChance scans 0 to 100 for every risk that has a board. The winner is then played
 * over the boards once more to fill the returns and the explanation, and a refusal is added when
 * the tolerance is not met. TuningJson only turns percentages and a difficulty into text and
 * shares no state with the search.
 */
#include "tools/Solver.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/GameAssets.hpp"
#include "platform/kit/TuningKeys.hpp"

namespace tools {
namespace {

// Every whole percent from never to always: below 0 and above 100 play as 0 and 100.
constexpr int kLowest = 0, kHighest = 100;

struct RiskAnswer {
    int chance = 0;
    double worst = std::numeric_limits<double>::infinity();
};

// Whether `a` is the better answer: the smaller miss of the target; between equal misses the
// one nearer what is in force (a designer moves the tuning no further than needed).
bool Better(double missA, int moveA, double missB, int moveB) {
    constexpr double kSame = 1e-12;  // misses this close are the same miss
    // An infinite starting miss loses here to a finite one, so the first candidate is taken
    // however far it moves.
    if (std::abs(missA - missB) > kSame) return missA < missB;
    return moveA < moveB;
}

// The win chance of one risk that brings its boards nearest the target under `difficulty`.
RiskAnswer BestChance(const SolveRequest& request, int risk, const GameDifficulty& difficulty) {
    RiskAnswer best;
    const int now = request.chance[risk];
    for (int p = kLowest; p <= kHighest; ++p) {
        double worst = 0;
        for (const BalanceBoard& board : request.boards)
            if (static_cast<int>(board.risk) == risk)
                worst = std::max(worst, std::abs(ReturnOf(board, p, difficulty) - request.target));
        // Equal misses at equal distance keep the lower percentage, because it was tried first:
        // with 10 in force, a tie between 8 and 12 stays at 8.
        if (Better(worst, std::abs(p - now), best.worst, std::abs(best.chance - now)))
            best = {p, worst};
    }
    return best;
}

std::string BoardName(const BalanceBoard& board) {
    return fmt::format("{} risk, {} slots", game::RiskName(board.risk), board.slots);
}

}  // namespace

// The nearest tuning is filled in even when the target is missed, so `reached` has to be read
// before `chance` is used.
SolveResult SolveTuning(const SolveRequest& request) {
    SolveResult result;
    result.chance = request.chance;
    result.difficulty = request.difficulty;
    bool asked[3] = {false, false, false};
    // The risk's number is the index into `asked` and `chance`, so it must be 0, 1 or 2.
    for (const BalanceBoard& board : request.boards) asked[static_cast<int>(board.risk)] = true;

    // Without highShare the list holds just the share in force, so the loop runs once and that
    // share is kept as it is.
    std::vector<int> shares;
    if (request.highShare)
        for (int d = kLowest; d <= kHighest; ++d) shares.push_back(d);
    else
        shares.push_back(request.difficulty.DropPercentage);
    double bestWorst = std::numeric_limits<double>::infinity();
    int bestMove = std::numeric_limits<int>::max();
    for (int share : shares) {
        GameDifficulty difficulty = request.difficulty;
        difficulty.DropPercentage = share;
        std::array<int, 3> chance = request.chance;
        double worst = 0;
        // Once the share is fixed, a board's miss depends on its own risk's chance alone. The
        // risks can be solved one after another, with 101 trials each instead of every combination
        // of the three.
        for (int r = 0; r < 3; ++r) {
            if (!asked[r]) continue;
            const RiskAnswer answer = BestChance(request, r, difficulty);
            chance[r] = answer.chance;
            worst = std::max(worst, answer.worst);
        }
        // The move adds up percentage points over all settings: a share from 30 to 40 and one
        // chance from 5 to 7 make 12. Risks without a board add 0.
        int move = std::abs(share - request.difficulty.DropPercentage);
        for (int r = 0; r < 3; ++r) move += std::abs(chance[r] - request.chance[r]);
        if (Better(worst, move, bestWorst, bestMove)) {
            bestWorst = worst;
            bestMove = move;
            result.chance = chance;
            result.difficulty = difficulty;
        }
    }
    result.worst = request.boards.empty() ? 0 : bestWorst;
    // An empty request has a worst miss of 0, which would pass the tolerance, so it is ruled out
    // here.
    result.reached = !request.boards.empty() && result.worst <= request.tolerance;

    std::string& why = result.explanation;
    why +=
        fmt::format("target return per drop {:.4f} (within {:.4f}); XValue {:g}, high wins {}%{}\n",
                    request.target, request.tolerance, result.difficulty.XValue,
                    result.difficulty.DropPercentage, request.highShare ? " (solved)" : "");
    // Points into request.boards, so its distance from data() is also the board's index in
    // `returns`, which is filled in the same order.
    const BalanceBoard* worstBoard = nullptr;
    // Lower than a real miss, so the first board is taken even when it hits the target exactly.
    double worstMiss = -1;
    for (const BalanceBoard& board : request.boards) {
        const int r = static_cast<int>(board.risk);
        const double got = ReturnOf(board, result.chance[r], result.difficulty);
        result.returns.push_back(got);
        // The return is straight in the win chance: where it meets the target exactly.
        const double never = ReturnOf(board, -1, result.difficulty);
        const double always = ReturnOf(board, 101, result.difficulty);
        std::string exact = "none between 0% and 100%";
        // Equal ends would divide by zero, and a flat return has no single crossing to report.
        if (always != never) {
            // The target's place between the two ends: from 0.5 to 2.5, a target of 0.9 gives 0.2,
            // printed as 20.000%.
            const double w = (request.target - never) / (always - never);
            if (w >= 0 && w <= 1) exact = fmt::format("{:.3f}%", 100 * w);
        }
        why +=
            fmt::format("  {:<22} wins {:3}%: return {:.4f} (miss {:+.4f}; exact win chance {})\n",
                        BoardName(board), result.chance[r], got, got - request.target, exact);
        if (std::abs(got - request.target) > worstMiss) {
            worstMiss = std::abs(got - request.target);
            worstBoard = &board;
        }
    }
    if (request.boards.empty()) {
        result.refusal = "no board to solve for";
    } else if (!result.reached && worstBoard) {
        const GameDifficulty& d = result.difficulty;
        double lowest = std::numeric_limits<double>::infinity(), highest = -lowest;
        for (int share : shares) {
            GameDifficulty tried = d;
            tried.DropPercentage = share;
            // On a straight line the extremes lie at the ends, so the percentages between them
            // need no trial.
            for (int p : {kLowest - 1, kHighest + 1}) {
                const double got = ReturnOf(*worstBoard, p, tried);
                lowest = std::min(lowest, got);
                highest = std::max(highest, got);
            }
        }
        // A target inside the range can still be missed. From 0.5 to 4.5 one percent moves the
        // return by 0.04, so the nearest step may be 0.02 away, more than a tolerance of 0.01.
        const bool inside = request.target >= lowest && request.target <= highest;
        result.refusal = fmt::format(
            "no tuning reaches a return of {:.4f} on {}: {} gives {:.4f} to {:.4f}; the nearest "
            "is {:.4f} ({}% wins{}){}",
            request.target, BoardName(*worstBoard),
            request.highShare ? "any win chance and high-win share" : "any win chance", lowest,
            highest, result.returns[worstBoard - request.boards.data()],
            result.chance[static_cast<int>(worstBoard->risk)],
            request.highShare ? fmt::format(", {}% high", d.DropPercentage) : "",
            inside ? (request.highShare ? ", farther than --tolerance"
                                        : ", farther than --tolerance (--high-share steps finer)")
                   : "");
    }
    return result;
}

std::string TuningJson(const std::array<int, 3>& chance, const GameDifficulty& difficulty) {
    // The ordered type writes the keys in the order they are added here; plain nlohmann::json
    // would sort them by name.
    nlohmann::ordered_json out;
    out[engine::tuning::kLowPercentage.name] = chance[0];
    out[engine::tuning::kMidPercentage.name] = chance[1];
    out[engine::tuning::kHighPercentage.name] = chance[2];
    out[engine::tuning::kGameDifficulty.name] = {{"XValue", difficulty.XValue},
                                                 {"DropPercentage", difficulty.DropPercentage}};
    return out.dump(2);
}

}  // namespace tools
