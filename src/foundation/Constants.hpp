#pragma once

#include <string>
#include <vector>

namespace Misc {

/// The settings keys the game shares between screens, and typed accessors for them.
/// Every accessor goes to SettingsStore::Shared() (no cache) and, apart from the player's name
/// that is kept the moment it is made, none of them saves: whoever changes settings decides
/// when to Save().
class Constants {
public:
    static const std::string LevelKey;
    static const std::string LevelTextKey;
    static const std::string CurrencyKey;
    static const std::string SoundKey;
    static const std::string MusicKey;
    static const std::string VibrationKey;
    static const std::string SkipIt;
    static const std::string RowUnlockID;
    static const std::string PlayerIDConst;
    static const std::string AnalyticsKey;

    /// Every fixed key the game stores under (the ones above and the wallet's "Money" and
    /// "LastNonZeroAmount"). Rank names become keys too, so they must stay clear of these.
    static const std::vector<std::string>& StoredKeys();

    /// Sound setting, 0 when never set.
    static int GetSound();
    /// Music setting, 0 when never set.
    static int GetMusic();
    /// The player's analytics choice: 0 (collection on, the default) or 1 (off).
    static int GetAnalytics();
    static void SetAnalytics(int value);
    static int GetVibration();
    static int GetSkipIt();
    /// Adds to the stored SkipIt count (no bound; wraps like any int counter).
    static void SetSkipIt(int add);
    /// Highest unlocked row id, 3 when never set.
    static int GetUnlockRowId();
    /// Unlocks the next row id (no bound).
    static void SetUnlockRowID();
    /// True while the rank popup named rankName has not been shown yet.
    static bool GetRankPopOp(const std::string& rankName);
    /// Marks the rank popup named rankName as shown.
    static void SetRankPopOp(const std::string& rankName);
    /// The player's name: the stored one, else a fresh "Player #NNNN" that is stored and saved
    /// at once, so every place that shows the name shows the same one from then on. Always
    /// makes one draw from the gameplay generator first, whether or not a name is stored.
    static std::string GetPlayerID();
    /// Currency balance, 10000 when never set.
    static int GetCurrency();
    /// Level number shown to the player, 1 when never set.
    static int GetLevelText();
    /// Advances the shown level number by one.
    static void SetLevelText();
};

}  // namespace Misc
