/*
 * Folds per-record deal counts into landings per slot and a return per risk, then renders them as
 * terminal text, CSV or a picture. The caller sets the slot count and the multipliers and calls
 * Add for each risk; Text, Csv and Plot only read what that left, so they may follow in any order.
 * Risk 0, 1 and 2 index the names, the colours and the per-risk arrays alike.
 */
#include "tools/SimulationReport.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "tools/ChartCanvas.hpp"

namespace tools {
namespace {

const char* kRisk[] = {"low", "mid", "high"};

const Rgb kRiskColour[] = {{70, 180, 90}, {230, 190, 50}, {220, 70, 60}};
const Rgb kInk{40, 40, 48};
const Rgb kGrid{205, 205, 212};

// Six significant digits without trailing zeros: 0.5 gives "0.5" and 10 gives "10".
std::string Number(float m) { return fmt::format("{:g}", m); }

}  // namespace

// Replaces this risk's bins. multiplierOfRecord needs an entry for each of dealt, as it is read
// unchecked, while a record beyond slotOfRecord counts as in no slot.
void SimulationReport::Add(int risk, const std::vector<long>& dealt,
                           const std::vector<int>& slotOfRecord,
                           const std::vector<float>& multiplierOfRecord) {
    std::vector<long>& bins = landings[risk];
    bins.assign(static_cast<size_t>(slots), 0);
    double paid = 0, drops = 0;
    for (size_t i = 0; i < dealt.size(); ++i) {
        const int slot = i < slotOfRecord.size() ? slotOfRecord[i] : -1;
        if (slot >= 0 && slot < slots)
            bins[slot] += dealt[i];
        else
            unplaced[risk] += dealt[i];
        // Drops in no slot are paid too. Three at x0.5 and one at x2 give 3.5 / 4 = 0.875.
        paid += static_cast<double>(dealt[i]) * multiplierOfRecord[i];
        drops += static_cast<double>(dealt[i]);
    }
    returns[risk] = drops > 0 ? paid / drops : 0;
}

std::string SimulationReport::Text() const {
    std::string out = fmt::format("landings per slot, {} slots:\n", slots);
    for (int r = 0; r < 3; ++r) {
        const std::vector<long>& bins = landings[r];
        // Drops in no slot belong to the total, so the slot shares can add up to less than 100%.
        const long total = std::accumulate(bins.begin(), bins.end(), 0L) + unplaced[r];
        const long most = bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end());
        out += fmt::format("  {} risk: {} drops, return per drop {:.4f}\n", kRisk[r], total,
                           returns[r]);
        for (size_t s = 0; s < bins.size(); ++s) {
            const float m = s < multipliers[r].size() ? multipliers[r][s] : 0.0f;
            // Bars are relative to the fullest slot of this risk: 150 landings against 200 draw 30
            // of 40 marks.
            const int bar =
                most > 0 ? static_cast<int>(std::lround(40.0 * static_cast<double>(bins[s]) / most))
                         : 0;
            out += fmt::format("    slot {:2} x{:<6} {:>12} {:6.2f}% {}\n", s, Number(m), bins[s],
                               total > 0 ? 100.0 * static_cast<double>(bins[s]) / total : 0.0,
                               std::string(bar, '#'));
        }
        if (unplaced[r] > 0) out += fmt::format("    in no slot: {}\n", unplaced[r]);
    }
    return out;
}

std::string SimulationReport::Csv() const {
    std::string out = "risk,slot,multiplier,landings,share\n";
    for (int r = 0; r < 3; ++r) {
        const long total =
            std::accumulate(landings[r].begin(), landings[r].end(), 0L) + unplaced[r];
        for (size_t s = 0; s < landings[r].size(); ++s) {
            const float m = s < multipliers[r].size() ? multipliers[r][s] : 0.0f;
            // The share is a fraction of 1 here, where Text prints percent.
            out += fmt::format("{},{},{},{},{:.6f}\n", kRisk[r], s, Number(m), landings[r][s],
                               total > 0 ? static_cast<double>(landings[r][s]) / total : 0.0);
        }
    }
    return out;
}

engine::RgbaImage SimulationReport::Plot() const {
    // Three panels of landings per slot, one above the other, and the return panel beside them.
    const int panelW = 900, panelH = 260, gap = 30, returnW = 300;
    const int width = gap + panelW + gap + returnW + gap, height = gap + 3 * (panelH + gap);
    ChartCanvas canvas(width, height);
    for (int r = 0; r < 3; ++r) {
        // The lowest 40 pixels hold the labels. For mid, top is 320 and bottom 540.
        const int top = gap + r * (panelH + gap), bottom = top + panelH - 40;
        canvas.Fill(gap, bottom, gap + panelW, bottom + 2, kInk);
        const std::vector<long>& bins = landings[r];
        const long most = bins.empty() ? 0 : *std::max_element(bins.begin(), bins.end());
        const int n = std::max<int>(1, static_cast<int>(bins.size()));
        // Whole pixels: 13 slots get 69 each and leave 3 of the 900 unused at the right.
        const int slotW = panelW / n;
        for (int s = 0; s < static_cast<int>(bins.size()); ++s) {
            const int h =
                most > 0
                    ? static_cast<int>((bottom - top - 10) * static_cast<double>(bins[s]) / most)
                    : 0;
            const int x0 = gap + s * slotW + slotW / 8, x1 = gap + (s + 1) * slotW - slotW / 8;
            canvas.Fill(x0, bottom - h, x1, bottom, kRiskColour[r]);
            const float m = s < static_cast<int>(multipliers[r].size()) ? multipliers[r][s] : 0.0f;
            const std::string label = "x" + Number(m);
            // At 13 slots "x1000" needs 60 of 69 pixels and keeps scale 3; "x10000" needs 72 and
            // drops to 2.
            const int scale =
                static_cast<int>(label.size()) * 12 <= slotW ? 3 : 2;  // long labels stay apart
            canvas.Write(label, (x0 + x1) / 2, bottom + 10, scale, kInk);
        }
    }
    // Return per drop: one bar per risk, the dark line at 1 (the bet back).
    const int left = gap + panelW + gap, top = gap, bottom = height - gap - 40;
    // At least 1.25, so the line at 1 stays inside the panel; the tenth on top leaves room above
    // the tallest bar. With 1.25, yOf(1) is 830 - 640 = 190.
    const double highest = std::max({1.25, returns[0] * 1.1, returns[1] * 1.1, returns[2] * 1.1});
    auto yOf = [&](double v) { return bottom - static_cast<int>((bottom - top) * v / highest); };
    for (double v = 0.25; v < highest; v += 0.25)
        canvas.Fill(left, yOf(v), left + returnW, yOf(v) + 1, kGrid);
    canvas.Fill(left, bottom, left + returnW, bottom + 2, kInk);
    const int barW = returnW / 3;
    for (int r = 0; r < 3; ++r) {
        const int x0 = left + r * barW + barW / 6, x1 = left + (r + 1) * barW - barW / 6;
        canvas.Fill(x0, yOf(returns[r]), x1, bottom, kRiskColour[r]);
        canvas.Write(fmt::format("{:.3f}", returns[r]), (x0 + x1) / 2, bottom + 10, 3, kInk);
    }
    // Drawn last, or a bar above 1 would cover it.
    canvas.Fill(left, yOf(1.0) - 1, left + returnW, yOf(1.0) + 2, kInk);
    return canvas.Take();
}

}  // namespace tools
