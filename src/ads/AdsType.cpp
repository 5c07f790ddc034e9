/*
 * Answers questions about a kind, mostly by scanning the kAdsKinds table. Find goes from a kind to
 * its row, FindBy from a text to the kind whose chosen column matches it exactly. The two list
 * builders rely on the boosts filling the first kBoostCount rows.
 */
#include "ads/AdsType.hpp"

namespace {
const AdsKindNames* Find(AdsType type) {
    for (const AdsKindNames& kind : kAdsKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

template <typename Field>
std::optional<AdsType> FindBy(std::string_view text, Field field) {
    // Empty fields are skipped: Row and Gem have no option, so an empty text would otherwise come
    // back as Row.
    for (const AdsKindNames& kind : kAdsKinds)
        if (*(kind.*field) != '\0' && text == kind.*field) return kind.type;
    return std::nullopt;
}
}  // namespace

bool AdsKinds::IsKnown(AdsType type) { return Find(type) != nullptr; }

bool AdsKinds::IsBoost(AdsType type) {
    const auto value = static_cast<int32_t>(type);
    // Goes by enum value: JackPot is 3 and passes, Row is 4 and does not, nor does a negative cast
    // value.
    return value >= 0 && value < kBoostCount;
}

std::string AdsKinds::Id(AdsType type) {
    const AdsKindNames* kind = Find(type);
    return kind ? kind->id : std::string();
}

engine::AdCategory AdsKinds::Category(AdsType type) {
    if (type == AdsType::Row) return engine::AdCategory::Upgrade;
    if (type == AdsType::Gem) return engine::AdCategory::Income;
    // Also the answer for a value outside the table.
    return engine::AdCategory::Booster;
}

std::optional<AdsType> AdsKinds::FromId(std::string_view id) {
    return FindBy(id, &AdsKindNames::id);
}

std::optional<AdsType> AdsKinds::FromDataName(std::string_view name) {
    return FindBy(name, &AdsKindNames::dataName);
}

std::optional<AdsType> AdsKinds::FromOption(std::string_view option) {
    return FindBy(option, &AdsKindNames::option);
}

std::string AdsKinds::Trigger(AdsType type) {
    const AdsKindNames* kind = Find(type);
    return kind ? kind->trigger : std::string();
}

std::vector<std::string> AdsKinds::BoostOptions() {
    std::vector<std::string> names;
    names.reserve(kBoostCount);
    for (int i = 0; i < kBoostCount; ++i) names.emplace_back(kAdsKinds[i].option);
    return names;
}

std::vector<std::string> AdsKinds::BoostIds() {
    std::vector<std::string> ids;
    ids.reserve(kBoostCount);
    for (int i = 0; i < kBoostCount; ++i) ids.emplace_back(kAdsKinds[i].id);
    return ids;
}
