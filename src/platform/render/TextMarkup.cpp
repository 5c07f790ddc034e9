#include "platform/render/TextMarkup.hpp"

namespace engine {
namespace {

void AppendText(std::vector<TextRun>& runs, std::string_view text) {
    if (text.empty()) return;
    if (!runs.empty() && !runs.back().icon)
        runs.back().content += text;
    else
        runs.push_back({false, std::string(text)});
}

}  // namespace

std::vector<TextRun> ParseTextMarkup(std::string_view text) {
    std::vector<TextRun> runs;
    constexpr std::string_view kOpen = "<sprite name=";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t tag = text.find(kOpen, pos);
        if (tag == std::string_view::npos) break;
        const std::size_t close = text.find('>', tag);
        if (close == std::string_view::npos) break;
        std::string_view name = text.substr(tag + kOpen.size(), close - tag - kOpen.size());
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
