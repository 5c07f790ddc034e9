#pragma once

#include <vector>

#include "platform/GameObject.hpp"

class XLine;

/// The multiplier-lines boost: shows four random lines across the board until it ends.
class XLineController : public engine::ComponentBase<XLineController> {
public:
    std::vector<XLine*> xLines;    // every line on the board
    std::vector<XLine*> selected;  // the lines the current boost shows
    static constexpr size_t kShown = 4;

    /// Shows four random lines, each with a fresh factor (hiding any shown before).
    void XLineCollect();
    /// Hides the shown lines.
    void ClearLines();
};
