/*
 * Writes the tuning keys as a Markdown table, with each key wording its own default and range.
 */
#include "platform/kit/TuningKeys.hpp"

#include <fmt/format.h>

namespace engine {

std::string TuningKey::DefaultText() const {
    // The order decides: a scene source wins over "built in", and a value is written out only when
    // neither applies.
    if (!asset.empty()) return "from " + std::string(asset);
    if (!publishDefault) return "built in";
    switch (kind) {
        case Kind::Int: return std::to_string(IntDefault());
        case Kind::Float: return fmt::format("{}", FloatDefault());
        case Kind::Bool: return BoolDefault() ? "true" : "false";
        case Kind::Text:
        case Kind::Record: return std::string(text);
    }
    return {};
}

std::string TuningKey::RangeText() const {
    if (kind == Kind::Bool) return "true or false";
    if (kind != Kind::Int) return std::string(range);
    // Untouched limits mean no limit: min 1 alone gives "1 or more", while 0 and 100 give "0 to
    // 100". A max without a min would print INT_MIN as the lower end.
    if (min == INT_MIN && max == INT_MAX) return "any whole number";
    if (max == INT_MAX) return fmt::format("{} or more", min);
    return fmt::format("{} to {}", min, max);
}

namespace tuning {

std::string MarkdownTable() {
    std::string table = "| key | default | values | meaning |\n|---|---|---|---|\n";
    for (const TuningKey* key : kAll)
        table += fmt::format("| `{}` | {} | {} | {} |\n", key->name, key->DefaultText(),
                             key->RangeText(), key->meaning);
    return table;
}

}  // namespace tuning
}  // namespace engine
