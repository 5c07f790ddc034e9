#include "board/XLineController.hpp"

#include <algorithm>

#include "board/XLine.hpp"
#include "platform/Random.hpp"

void XLineController::XLineCollect() {
    // A new pick replaces the shown one: no line of the old pick stays on the board.
    ClearLines();
    std::vector<std::pair<float, XLine*>> keyed;
    for (XLine* line : xLines) {
        const float key = engine::Random::Range(0.0f, 1.0f);
        keyed.emplace_back(key, line);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i) xLines[i] = keyed[i].second;
    for (size_t i = 0; i < xLines.size() && i < kShown; ++i) selected.push_back(xLines[i]);
    for (XLine* line : selected) line->EnableXLine();
}

void XLineController::ClearLines() {
    for (XLine* line : selected) line->DisableXLine();
    selected.clear();
}
