#include "core/StakeBook.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "core/Money.hpp"
#include "platform/SettingsStore.hpp"

namespace StakeBook {
namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Shared(); }

// Fixed-width ids keep the keys in drop order.
std::string KeyOf(long id) { return fmt::format("{}{:012}", kKeyPrefix, id); }

}  // namespace

BigInt Stake::Payout() const { return MultiplyWithFixedPoint(value, multiplier); }

std::string Encode(const Stake& stake) {
    // "{}" writes the shortest text that reads back as the very same float.
    return fmt::format("{} {} {} {} {}", stake.value.ToString(), stake.multiplier, stake.risk,
                       stake.slots, stake.startX);
}

std::optional<Stake> Decode(const std::string& text) {
    std::istringstream in(text);
    std::string value, multiplier;
    Stake stake;
    if (!(in >> value >> multiplier >> stake.risk >> stake.slots >> stake.startX)) return {};
    if (!BigInt::TryParse(value, stake.value) || stake.value < 0) return {};
    char* end = nullptr;
    errno = 0;
    stake.multiplier = std::strtof(multiplier.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(stake.multiplier) || stake.multiplier < 0)
        return {};
    return stake;
}

long Open(const Stake& stake) {
    auto& store = Store();
    const auto keys = store.KeysWithPrefix(kKeyPrefix);
    long id = 1;
    if (!keys.empty())
        id = std::strtol(keys.back().c_str() + std::char_traits<char>::length(kKeyPrefix), nullptr,
                         10) +
             1;
    if (id <= 0) id = 1;
    store.SetString(KeyOf(id), Encode(stake));
    return id;
}

void Revalue(long id, const BigInt& value) {
    auto& store = Store();
    const std::string key = KeyOf(id);
    auto stake = Decode(store.GetString(key, ""));
    if (!stake) return;
    stake->value = value;
    store.SetString(key, Encode(*stake));
}

bool Close(long id, const BigInt& payout) {
    auto& store = Store();
    const std::string key = KeyOf(id);
    bool kept = false;
    if (!store.Unsaved(key)) {
        const auto stake = Decode(store.GetString(key, ""));
        try {
            kept = stake && stake->Payout() == payout;
        } catch (const std::overflow_error&) {
            kept = false;
        }
    }
    store.Remove(key);
    return kept;
}

std::vector<Found> All() {
    auto& store = Store();
    std::vector<Found> found;
    for (const std::string& key : store.KeysWithPrefix(kKeyPrefix))
        found.push_back({key, Decode(store.GetString(key, ""))});
    return found;
}

}  // namespace StakeBook
