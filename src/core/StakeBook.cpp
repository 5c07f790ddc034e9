#include "core/StakeBook.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "core/Money.hpp"
#include "platform/SettingsStore.hpp"

namespace StakeBook {
namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Shared(); }

// Fixed-width ids keep the keys in drop order.
std::string KeyOf(long id) { return fmt::format("{}{:012}", kKeyPrefix, id); }

// One line per landing left to the next save: the stake's key and its stored text, so that a
// note left from an earlier stake under the same key does not match.
std::filesystem::path LandingsPath() {
    std::filesystem::path path = Store().DatabasePath();
    path += ".landed";
    return path;
}

std::string LandingNote(const std::string& key, const std::string& stored) {
    return key + " " + stored;
}

void NoteLanding(const std::string& key, const std::string& stored) {
    // Written through at once: a game killed before its next save still leaves the note. A note
    // that cannot be written only makes a restart count the ball as falling.
    std::ofstream out(LandingsPath(), std::ios::app);
    out << LandingNote(key, stored) << '\n';
}

/// Keeps only the notes of landings whose save is still to come, once the notes grow long. The
/// rest are written anew beside the notes and put in their place in one rename: a game killed
/// in between keeps the old notes.
void TrimNotes(const engine::SettingsStore& store) {
    const std::filesystem::path path = LandingsPath();
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size < static_cast<std::uintmax_t>(notesLimitBytes)) return;
    std::string kept;
    {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            const std::string key = line.substr(0, line.find(' '));
            if (store.Unsaved(key) && !store.HasKey(key)) kept += line + '\n';
        }
    }
    std::filesystem::path fresh = path;
    fresh += ".new";
    {
        std::ofstream out(fresh, std::ios::trunc);
        out << kept;
        if (!out) return;
    }
    std::filesystem::rename(fresh, path, ec);
}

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
    // No stake left and everything saved: the noted landings are all settled.
    if (keys.empty() && store.PendingCount() == 0)
        ForgetLandings();
    else
        TrimNotes(store);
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
        const std::string stored = store.GetString(key, "");
        const auto stake = Decode(stored);
        try {
            kept = stake && stake->Payout() == payout;
        } catch (const std::overflow_error&) {
            kept = false;
        }
        if (kept && store.Writable()) NoteLanding(key, stored);
    }
    store.Remove(key);
    return kept;
}

std::vector<Found> All() {
    auto& store = Store();
    const auto keys = store.KeysWithPrefix(kKeyPrefix);
    std::set<std::string> notes;
    if (!keys.empty()) {
        std::ifstream in(LandingsPath());
        for (std::string line; std::getline(in, line);) notes.insert(line);
    }
    std::vector<Found> found;
    for (const std::string& key : keys) {
        const std::string stored = store.GetString(key, "");
        found.push_back({key, Decode(stored), notes.count(LandingNote(key, stored)) > 0});
    }
    return found;
}

void ForgetLandings() {
    std::error_code ignored;
    std::filesystem::remove(LandingsPath(), ignored);
}

}  // namespace StakeBook
