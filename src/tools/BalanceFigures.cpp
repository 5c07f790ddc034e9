/*
 * Condenses session results into figures and prints them. IntervalOf turns per-session returns
 * into a mean with its interval, and SpreadOf plays simulated sessions against the dealing chances
 * and takes percentiles of the closing balances. BalanceText and BalanceCsv then format a filled
 * BalanceFigures and work out little more than ratios. An interval without sessions becomes a dash
 * in the text and is left out of the CSV.
 */
#include "tools/BalanceFigures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "game/GameAssets.hpp"

namespace tools {
namespace {

// Two-sided 95% quantiles of Student's t for 1..30 degrees of freedom; beyond, the normal's.
double TQuantile(int freedom) {
    static const double kTable[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306,
                                    2.262,  2.228, 2.201, 2.179, 2.160, 2.145, 2.131, 2.120,
                                    2.110,  2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064,
                                    2.060,  2.056, 2.052, 2.048, 2.045, 2.042};
    // The table starts at one degree of freedom: 5 sessions have 4 and read entry 3, which is
    // 2.776. A single session has none and gets 0, hence an interval of no width.
    if (freedom < 1) return 0;
    return freedom <= 30 ? kTable[freedom - 1] : 1.96;
}

// Needs `sorted` in ascending order and interpolates between neighbours: q = 0.5 over four values
// gives position 1.5, halfway between the second and third. Clamping `above` keeps q = 1 inside
// the vector.
double Percentile(std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    const double at = q * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(at);
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

std::string Figure(const Interval& i) {
    if (!i.Measured()) return "-";
    return fmt::format("{:.3f} ({:.3f}..{:.3f})", i.mean, i.low, i.high);
}

// What the measured sessions saw: the balls a drop brings with the lines on, the offers taken.
std::string SessionCounts(const BoardFigures& b) {
    std::string out;
    // Sessions and drops are set independently, so the drops are checked too before dividing by
    // them.
    if (b.lines.Measured() && b.lines.drops > 0)
        out += fmt::format("; lines {:.1f} balls a drop",
                           static_cast<double>(b.lines.balls) / static_cast<double>(b.lines.drops));
    if (b.offers.Measured())
        out += fmt::format("; {:.1f} offers taken a session",
                           static_cast<double>(b.offers.offers) / b.offers.sessions);
    return out;
}

}  // namespace

Interval IntervalOf(const std::vector<double>& returns, long drops, long balls) {
    Interval i;
    i.sessions = static_cast<int>(returns.size());
    i.drops = drops;
    i.balls = balls;
    if (returns.empty()) return i;
    double sum = 0;
    for (double r : returns) sum += r;
    i.mean = sum / static_cast<double>(returns.size());
    double square = 0;
    for (double r : returns) square += (r - i.mean) * (r - i.mean);
    // Sample deviation, with n - 1 as divisor, which is why one session needs its own case.
    // Returns of 0.8, 1.0 and 1.2 have a spread of 0.2 and a half width of 4.303 * 0.2 / sqrt(3),
    // about 0.497.
    const double spread =
        returns.size() > 1 ? std::sqrt(square / static_cast<double>(returns.size() - 1)) : 0;
    const double half =
        TQuantile(i.sessions - 1) * spread / std::sqrt(static_cast<double>(i.sessions));
    i.low = std::max(0.0, i.mean - half);  // a return is never below nothing paid
    i.high = i.mean + half;
    return i;
}

SessionSpread SpreadOf(const BalanceBoard& board, int percentage, const GameDifficulty& difficulty,
                       int64_t start, int64_t stake, int drops, int runs, uint64_t seed) {
    const std::vector<double> deal = DealChances(board.recorded, percentage, difficulty);
    // Cumulative chances; a draw past the last one finds no record and pays nothing.
    std::vector<double> cumulative;
    std::vector<int64_t> factor;
    double total = 0;
    for (size_t i = 0; i < deal.size(); ++i) {
        total += deal[i];
        cumulative.push_back(total);
        // `paid` is the table's whole factor divided by 10000; rounding recovers that whole
        // number, where truncation could lose one to floating-point error. A payout of 1.5 becomes
        // 15000, and a stake of 50 then pays 50 * 15000 / 10000 = 75.
        factor.push_back(std::llround(board.paid[i] * 10000.0));
    }
    // One generator serves the runs in turn, so a change to `drops` can also change the draws that
    // later runs see.
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    std::vector<double> ends;
    ends.reserve(static_cast<size_t>(std::max(runs, 0)));
    int dry = 0;
    for (int run = 0; run < runs; ++run) {
        __int128 balance = start;
        for (int n = 0; n < drops; ++n) {
            int64_t staked;
            // From a balance of 120 with a stake of 50, three losing drops stake 50, 50 and 20.
            // The next one finds nothing left and ends the session early.
            if (balance >= stake) {
                staked = stake;
                balance -= stake;
            } else if (balance > 0) {
                staked = static_cast<int64_t>(balance);
                balance = 0;
            } else {
                break;
            }
            const double u = draw(generator);
            // Finds the first sum above `u`: with sums 0.2, 0.5 and 0.9, a draw of 0.3 picks the
            // second record and 0.95 picks none. A record with no chance repeats the sum before it
            // and is passed over.
            const auto it = std::upper_bound(cumulative.begin(), cumulative.end(), u);
            if (it != cumulative.end())
                balance += static_cast<__int128>(staked) * factor[it - cumulative.begin()] / 10000;
        }
        // A session that loses its last unit on its final drop counts as dry too, not just one
        // that stopped early.
        if (balance <= 0) ++dry;
        ends.push_back(static_cast<double>(balance));
    }
    // Percentile relies on this order.
    std::sort(ends.begin(), ends.end());
    SessionSpread spread;
    spread.p1 = Percentile(ends, 0.01);
    spread.p50 = Percentile(ends, 0.5);
    spread.p99 = Percentile(ends, 0.99);
    spread.ranDry = runs > 0 ? static_cast<double>(dry) / runs : 0;
    return spread;
}

std::string BalanceText(const BalanceFigures& f) {
    std::string out = fmt::format(
        "long-run return per drop (1 = the bet back); XValue {:g}, high wins {}%, wins low {}% mid "
        "{}% high {}%\n",
        f.difficulty.XValue, f.difficulty.DropPercentage, f.chance[0], f.chance[1], f.chance[2]);
    out += "closed forms over the tables' records and where the game's physics lands them;";
    if (f.physicsSessions > 0)
        out += fmt::format(
            " lines and offers measured over {} sessions of {} and of {} drops per board "
            "(95% intervals)\n",
            f.physicsSessions, f.physicsDrops, f.offerDrops);
    else
        out += " lines and offers not measured\n";
    // The widths here must match the row format below; "wins" takes 5 because a row prints 4
    // digits and a percent sign.
    out +=
        fmt::format("{:<4} {:>5} {:>5} {:>7} {:>7} {:>7} {:>7} {:>7} {:>6} {:>7} {:>25} {:>25}\n",
                    "risk", "slots", "wins", "return", "hits", "sd", "norisk", "golden", "jackpt",
                    "", "lines", "offers");
    for (const BoardFigures& b : f.boards)
        out += fmt::format(
            "{:<4} {:>5} {:>4}% {:>7.4f} {:>7.4f} {:>7.3f} {:>7.4f} {:>7.4f} {:>6.3f} "
            "{:>7} {:>25} {:>25}\n",
            game::RiskName(b.board.risk), b.board.slots, b.percentage, b.odds.base, b.odds.hitRate,
            b.odds.deviation, b.odds.noRisk, b.odds.golden, b.odds.jackpot, "", Figure(b.lines),
            Figure(b.offers));
    out += fmt::format(
        "a session of {} drops from {} at {} a drop ({} simulated sessions), "
        "balance at its end:\n",
        f.sessionDrops, f.start, f.stake, f.sessionRuns);
    for (const BoardFigures& b : f.boards)
        out += fmt::format(
            "  {:<4} {:>2} slots: 1st percentile {:.0f}, median {:.0f}, 99th "
            "percentile {:.0f}; ran dry {:.1f}%{}\n",
            game::RiskName(b.board.risk), b.board.slots, b.spread.p1, b.spread.p50, b.spread.p99,
            100 * b.spread.ranDry, SessionCounts(b));
    return out;
}

std::string BalanceCsv(const BalanceFigures& f) {
    // One figure a line, so that any sheet or script can pivot it.
    std::string out = "risk,slots,figure,slot,multiplier,value,low,high\n";
    for (const BoardFigures& b : f.boards) {
        const std::string board = fmt::format("{},{}", game::RiskName(b.board.risk), b.board.slots);
        // Leaves slot and multiplier empty before the value and low and high empty after it, so
        // that the line still has the header's eight fields.
        auto line = [&](const char* name, double value) {
            out += fmt::format("{},{},,,{:.6f},,\n", board, name, value);
        };
        auto measured = [&](const char* name, const Interval& i) {
            if (i.Measured())
                out += fmt::format("{},{},,,{:.6f},{:.6f},{:.6f}\n", board, name, i.mean, i.low,
                                   i.high);
        };
        line("win_percent", b.percentage);
        line("return", b.odds.base);
        line("hit_rate", b.odds.hitRate);
        line("deviation", b.odds.deviation);
        line("return_no_risk", b.odds.noRisk);
        line("return_golden", b.odds.golden);
        line("return_jackpot", b.odds.jackpot);
        measured("return_lines", b.lines);
        measured("return_offers", b.offers);
        if (b.lines.Measured() && b.lines.drops > 0)
            line("balls_per_drop_lines",
                 static_cast<double>(b.lines.balls) / static_cast<double>(b.lines.drops));
        if (b.offers.Measured())
            line("offers_per_session", static_cast<double>(b.offers.offers) / b.offers.sessions);
        line("balance_p1", b.spread.p1);
        line("balance_p50", b.spread.p50);
        line("balance_p99", b.spread.p99);
        line("ran_dry", b.spread.ranDry);
        // The shares can add up to less than 1: records that land in no slot, and kinds that have
        // no record, are not among them.
        for (size_t s = 0; s < b.odds.landing.size(); ++s)
            out += fmt::format("{},landing,{},{:g},{:.6f},,\n", board, s,
                               s < b.board.row.size() ? b.board.row[s] : 0.0f, b.odds.landing[s]);
    }
    return out;
}

}  // namespace tools
