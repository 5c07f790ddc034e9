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

/// Splits a text at its inline icons, written `<sprite name=NAME>` (the name may be quoted).
/// A tag that does not parse stays as plain characters.
std::vector<TextRun> ParseTextMarkup(std::string_view text);

}  // namespace engine
