#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };

/// A text widget. `text` may hold inline icons as `<sprite name=NAME>` or `<sprite=N>` (icon N
/// of `iconSet`).
class Text : public ComponentBase<Text> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::Text;
    std::string text;
    float fontSize = 48;  // canvas units (or world units x100 for world-space texts)
    /// Widest the line may get, in the units of fontSize; a longer line is drawn smaller so that
    /// it fits (a big balance in its panel, a long multiplier on its slot). 0: no limit.
    float maxWidth = 0;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool condensed = false;  // narrower glyphs, for labels in tight places
    bool display = false;    // the display face: balance, bet, payouts, banners
    Color outline{0, 0, 0, 0};
    Color shadow{0, 0, 0, 0};  // a soft copy of the glyphs just below them; alpha 0: none
    int sortingOrder = 0;
    /// The icons `<sprite=N>` picks from; empty: the game's default set, whose icon 0 is the coin.
    std::vector<std::string> iconSet;

    /// The widest the line may be drawn, in the units of fontSize, for a text whose box (a
    /// canvas text's rect) is `boxWidth` wide (0: no box): every text stays inside its box,
    /// outline included, and within maxWidth. A line that would run over is drawn smaller.
    /// 0: no limit.
    float WidthLimit(float boxWidth) const {
        if (boxWidth > 0 && (maxWidth <= 0 || boxWidth < maxWidth)) return boxWidth;
        return maxWidth;
    }
};

}  // namespace engine
