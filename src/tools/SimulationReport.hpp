#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/render/PngWriter.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace tools {

/// What a simulation dealt on one board, for designers: landings per slot and the return per
/// drop of each risk level.
struct SimulationReport {
    int slots = engine::SlotCounts::kMin;
    std::array<std::vector<float>, 3> multipliers;  // by risk: slot -> multiplier
    std::array<std::vector<long>, 3> landings;      // by risk: slot -> drops that landed there
    std::array<long, 3> unplaced{0, 0, 0};          // drops of records that land in no slot
    std::array<double, 3> returns{0, 0, 0};         // by risk: paid per unit staked

    /// Adds one level's deals: `dealt[i]` drops of the record that lands in `slotOfRecord[i]`
    /// (-1: none) and pays `multiplierOfRecord[i]`.
    void Add(int risk, const std::vector<long>& dealt, const std::vector<int>& slotOfRecord,
             const std::vector<float>& multiplierOfRecord);

    /// The histogram as terminal text: one row per slot and risk, with a bar.
    std::string Text() const;
    /// "risk,slot,multiplier,landings,share": one line per risk and slot.
    std::string Csv() const;
    /// A chart: for each risk the landings per slot as bars (the slot's multiplier beneath), and
    /// a panel with the return per drop of each risk against the line at 1.
    engine::RgbaImage Plot() const;
};

}  // namespace tools
