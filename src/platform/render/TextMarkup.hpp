#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One piece of a text: plain characters or an inline icon.
struct TextRun {
    bool icon = false;
    std::string content;  // the characters, or the icon's name
    bool operator==(const TextRun&) const = default;
};

/// The icon set a text's `<sprite=N>` tags index when the widget names none: 0 is the coin.
const std::vector<std::string>& DefaultTextIcons();

/// Splits a text at its inline icons, written `<sprite name=NAME>` (the name may be quoted) or
/// `<sprite=N>`, icon N of `icons`. A tag that does not parse, or an index the set does not
/// hold, stays as plain characters.
std::vector<TextRun> ParseTextMarkup(std::string_view text,
                                     const std::vector<std::string>& icons = DefaultTextIcons());

}  // namespace engine
