#include "foundation/Constants.hpp"

#include <cstdint>

#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/SettingsStore.hpp"

namespace Misc {
namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Shared(); }

/// A stored int; a value of another kind is kept aside with one line, not lost.
int Read(const std::string& key, int defaultValue) {
    return Store().GetIntKeepingOthers(key, defaultValue);
}

/// Counters wrap instead of overflowing: an int overflow would be undefined behaviour.
int Plus(int value, int add) {
    return static_cast<int>(static_cast<uint32_t>(value) + static_cast<uint32_t>(add));
}

}  // namespace

const std::string Constants::LevelKey = "level";
const std::string Constants::LevelTextKey = "levelText";
const std::string Constants::CurrencyKey = "currency";
const std::string Constants::SoundKey = "sound";
const std::string Constants::MusicKey = "MusicKey";
const std::string Constants::VibrationKey = "vibration";
const std::string Constants::SkipIt = "SkipIt";
const std::string Constants::RowUnlockID = "RowUnlockID";
const std::string Constants::PlayerIDConst = "Player";
// Not one of the declared keys: the player's privacy choice for analytics (0 on, 1 off).
const std::string Constants::AnalyticsKey = "analytics";

const std::vector<std::string>& Constants::StoredKeys() {
    static const std::vector<std::string> keys{
        LevelKey, LevelTextKey, CurrencyKey,   SoundKey,     MusicKey, VibrationKey,
        SkipIt,   RowUnlockID,  PlayerIDConst, AnalyticsKey, "Money",  "LastNonZeroAmount"};
    return keys;
}

int Constants::GetSound() { return Read(SoundKey, 0); }
int Constants::GetMusic() { return Read(MusicKey, 0); }
int Constants::GetAnalytics() {
    auto& store = Store();
    if (!store.HasKey(AnalyticsKey)) return 0;
    if (store.HoldsInt(AnalyticsKey)) {
        const int choice = store.GetInt(AnalyticsKey, 1);
        if (choice == 0 || choice == 1) return choice;
    }
    // The privacy switch fails closed: anything but the game's own "on" (0) or "off" (1) is
    // off until the player switches it on.
    const auto stored = store.GetStored(AnalyticsKey);
    const std::string copyKey = store.KeepAside(AnalyticsKey);
    store.SetInt(AnalyticsKey, 1);
    engine::Log::Warning(
        "Privacy: the stored analytics choice (" + engine::SettingsStore::Describe(*stored) +
        ") is neither on nor off; kept it under \"" + copyKey +
        "\" and analytics collection is off until switched on in the privacy screen");
    return 1;
}
void Constants::SetAnalytics(int value) { Store().SetInt(AnalyticsKey, value); }
int Constants::GetVibration() { return Read(VibrationKey, 0); }

int Constants::GetSkipIt() { return Read(SkipIt, 0); }
void Constants::SetSkipIt(int add) { Store().SetInt(SkipIt, Plus(GetSkipIt(), add)); }

int Constants::GetUnlockRowId() { return Read(RowUnlockID, 3); }
void Constants::SetUnlockRowID() { Store().SetInt(RowUnlockID, Plus(GetUnlockRowId(), 1)); }

bool Constants::GetRankPopOp(const std::string& rankName) { return Read(rankName, 0) == 0; }
void Constants::SetRankPopOp(const std::string& rankName) { Store().SetInt(rankName, 1); }

std::string Constants::GetPlayerID() {
    // The draw comes first and always happens, so that a seeded run draws the same
    // sequence whether or not this player already has a stored name.
    int number = engine::Random::Range(1125, 9999);
    std::string fresh = "Player #" + std::to_string(number);
    auto& store = Store();
    if (store.HasKey(PlayerIDConst)) {
        // A name is any stored text, whatever its form; another kind of value is not a name.
        std::string stored = store.GetString(PlayerIDConst, "");
        if (!stored.empty() || store.GetString(PlayerIDConst, "-").empty()) return stored;
        const auto value = store.GetStored(PlayerIDConst);
        const std::string copyKey = store.KeepAside(PlayerIDConst);
        engine::Log::Warning("The stored player name (" + engine::SettingsStore::Describe(*value) +
                             ") is not a text; kept it under \"" + copyKey +
                             "\" and the player is now " + fresh);
    }
    // Kept at once: the leaderboard row and the name under it must never show two names.
    store.SetString(PlayerIDConst, fresh);
    store.Save();
    return fresh;
}

int Constants::GetCurrency() { return Read(CurrencyKey, 10000); }

int Constants::GetLevelText() { return Read(LevelTextKey, 1); }
void Constants::SetLevelText() { Store().SetInt(LevelTextKey, Plus(GetLevelText(), 1)); }

}  // namespace Misc
