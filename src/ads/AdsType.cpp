#include "ads/AdsType.hpp"

#include "ads/AdsManager.hpp"

bool AdsKinds::IsKnown(AdsType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value <= 5;
}

std::string AdsKinds::Id(AdsType type) {
    switch (type) {
        case AdsType::NoRiskZone: return AdsManager::noRiskZoneKey;
        case AdsType::GoldenBall: return AdsManager::goldenBallKey;
        case AdsType::XLine: return AdsManager::multiplyGatesKey;
        case AdsType::JackPot: return AdsManager::JackpotKey;
        case AdsType::Row: return AdsManager::RowUnlockKey;
        case AdsType::Gem: return AdsManager::GemsOfferedKey;
    }
    return {};
}

engine::AdCategory AdsKinds::Category(AdsType type) {
    if (type == AdsType::Row) return engine::AdCategory::Upgrade;
    if (type == AdsType::Gem) return engine::AdCategory::Income;
    return engine::AdCategory::Booster;
}

std::optional<AdsType> AdsKinds::FromId(const std::string& id) {
    for (int32_t v = 0; v <= 5; ++v)
        if (Id(static_cast<AdsType>(v)) == id) return static_cast<AdsType>(v);
    return std::nullopt;
}
