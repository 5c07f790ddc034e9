/*
 * Cuts a text into runs of plain characters and icon names, in one pass from left to right.
 * ParseTextMarkup finds the nearest tag, sends the characters before it to AppendText, then adds
 * an icon run or, if the tag is unusable, its characters as text. IndexedIcon turns the numbered
 * form into a name.
 */
#include "platform/render/TextMarkup.hpp"

#include <algorithm>

namespace engine {
namespace {

// Joins onto a last run that is text too, so a refused tag does not split its surroundings:
// "a<sprite=x>b" stays one run.
void AppendText(std::vector<TextRun>& runs, std::string_view text) {
    if (text.empty()) return;
    if (!runs.empty() && !runs.back().icon)
        runs.back().content += text;
    else
        runs.push_back({false, std::string(text)});
}

/// The icon named by an index tag's digits, or null.
const std::string* IndexedIcon(std::string_view digits, const std::vector<std::string>& icons) {
    // Four digits keep the index at 9999 or below, so the sum cannot overflow.
    if (digits.empty() || digits.size() > 4 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return nullptr;
    std::size_t index = 0;
    for (char c : digits) index = index * 10 + static_cast<std::size_t>(c - '0');
    return index < icons.size() && !icons[index].empty() ? &icons[index] : nullptr;
}

}  // namespace

const std::vector<std::string>& DefaultTextIcons() {
    static const std::vector<std::string> icons{"coin"};
    return icons;
}

std::vector<TextRun> ParseTextMarkup(std::string_view text, const std::vector<std::string>& icons) {
    std::vector<TextRun> runs;
    constexpr std::string_view kOpen = "<sprite name=";
    constexpr std::string_view kIndexOpen = "<sprite=";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t named = text.find(kOpen, pos), indexed = text.find(kIndexOpen, pos);
        // A form not found gives npos, the largest value, so the nearer tag wins.
        const std::size_t tag = std::min(named, indexed);
        if (tag == std::string_view::npos) break;
        const std::size_t close = text.find('>', tag);
        // An unclosed tag ends the search, and the last AppendText keeps it as characters.
        if (close == std::string_view::npos) break;
        if (tag == indexed) {
            const std::string_view digits =
                text.substr(tag + kIndexOpen.size(), close - tag - kIndexOpen.size());
            AppendText(runs, text.substr(pos, tag - pos));
            if (const std::string* icon = IndexedIcon(digits, icons))
                runs.push_back({true, *icon});
            else
                AppendText(runs, text.substr(tag, close + 1 - tag));
            pos = close + 1;
            continue;
        }
        std::string_view name = text.substr(tag + kOpen.size(), close - tag - kOpen.size());
        // Only a matching pair is taken off; a stray quote stays in the name and gets the tag
        // refused below.
        if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
            name.back() == name.front())
            name = name.substr(1, name.size() - 2);
        AppendText(runs, text.substr(pos, tag - pos));
        if (name.empty() || name.find_first_of(" <\"'") != std::string_view::npos)
            AppendText(runs, text.substr(tag, close + 1 - tag));
        else
            runs.push_back({true, std::string(name)});
        pos = close + 1;
    }
    AppendText(runs, text.substr(std::min(pos, text.size())));
    return runs;
}

}  // namespace engine
