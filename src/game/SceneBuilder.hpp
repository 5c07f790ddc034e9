#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsType.hpp"
#include "game/GameAssets.hpp"
#include "platform/Scene.hpp"
#include "platform/physics/SlotCounts.hpp"

class GameManager;
class XButtonController;
class Spawner;
class MoneyManager;
class ShopManager;
class ButtonDisableController;
class XSelectViewController;
class RiskManager;
class CameraController;
class TrapController;
class JackPotController;
class UIManager;
class NoRiskZoneView;
class JackPotView;
class MultiplyGatesView;
class XLineController;
class AdsManager;
class AdsPopUp;
class RowAdsPopUp;
class GemsOfferedPopUp;
class ControllerAnalytics;
class LeaderBoardView;
class RankPopUpController;
class SettingsView;
class QuitConfirm;
class NoticeLine;
class UnsavedNotice;
class BigWinView;
class StatsView;
class PayoutTally;
class AutoDropToggle;
class TableCheckLook;
class HoldToDrop;
class InstantReplay;
class InputHints;
namespace Manager {
class SoundManager;
}
namespace Managers_Controllers {
class PoolManager;
}
namespace engine {
class HouseAdCard;
class Button;
class FocusRing;
class Camera;
class Text;
class PrivacyView;
class SupportView;
}  // namespace engine

namespace game {

struct AudioRig;

/// The parts of a built game scene that the app, the tools and the tests reach directly.
struct GameScene {
    /// Empty when the scene holds every link the game needs; else the first one missing (see
    /// MissingLink). A scene with a missing link must not be started.
    std::string missingLink;
    engine::Scene* scene = nullptr;
    GameManager* gameManager = nullptr;
    XButtonController* row = nullptr;
    Spawner* spawner = nullptr;
    MoneyManager* wallet = nullptr;
    ShopManager* shop = nullptr;
    ButtonDisableController* lock = nullptr;
    XSelectViewController* counts = nullptr;
    RiskManager* risk = nullptr;
    CameraController* cameraController = nullptr;
    engine::Camera* camera = nullptr;
    TrapController* traps = nullptr;
    JackPotController* jackpot = nullptr;
    Managers_Controllers::PoolManager* pools = nullptr;
    Manager::SoundManager* sound = nullptr;
    UIManager* ui = nullptr;
    engine::GameObject* balls = nullptr;
    engine::GameObject* ballTemplate = nullptr;
    engine::Button* halveButton = nullptr;
    engine::Button* doubleButton = nullptr;
    engine::Button* dropButton = nullptr;
    std::array<engine::Button*, engine::SlotCounts::kCount> countButtons{};
    std::array<engine::Button*, 3> riskButtons{};
    engine::GameObject* payoutStart = nullptr;
    engine::GameObject* warning = nullptr;

    /// Keys of the main screen (SDL key codes) beyond drop and bet, bound by the window; an
    /// open popup takes keys first (engine::ModalLayer).
    std::vector<std::pair<int, std::function<void()>>> keys;

    // Boosts: the boost buttons with their countdowns, golden traps, multiplier lines, jackpot.
    // (filled by BoostBuilder.cpp)
    std::array<engine::Button*, kBoostCount>
        boostButtons{};  // no-risk zone, golden ball, lines, jackpot
    NoRiskZoneView* noRiskZoneView = nullptr;
    JackPotView* jackPotView = nullptr;
    MultiplyGatesView* multiplyGatesView = nullptr;
    XLineController* lines = nullptr;

    // Offers: ads, the boost and row popups, the gem offer, tickets, revenue reporting.
    // (filled by OfferBuilder.cpp)
    AdsManager* ads = nullptr;
    AdsPopUp* boostPopup = nullptr;
    RowAdsPopUp* rowPopup = nullptr;
    GemsOfferedPopUp* gemOffer = nullptr;
    engine::HouseAdCard* houseAd = nullptr;
    ControllerAnalytics* analytics = nullptr;
    engine::Button* gemButton = nullptr;  // opens the gem offer (the "+" by the balance)

    // Screens: leaderboard, rank-up popup, settings, privacy.
    // (filled by ScreenBuilder.cpp)
    engine::Button* leaderBoardButton = nullptr;  // the round buttons on the balance panel
    engine::Button* settingsButton = nullptr;
    LeaderBoardView* leaderBoard = nullptr;
    RankPopUpController* rankUp = nullptr;
    SettingsView* settings = nullptr;
    engine::PrivacyView* privacy = nullptr;
    engine::SupportView* support = nullptr;
    /// The "Quit?" that Escape on the main screen asks.
    QuitConfirm* quitConfirm = nullptr;
    /// The main screen's short line: what a press could not do, what was just unlocked.
    NoticeLine* notice = nullptr;
    /// The banner that stays while saves fail.
    UnsavedNotice* unsaved = nullptr;
    /// The screens' own buttons by name ("leaderboard.close", "settings.sound", ...).
    std::map<std::string, engine::Button*> screenButtons;
    /// Opens a screen by name as the player would reach it: "leaderboard", "settings",
    /// "privacy" (over the settings) or "rankup" (the popup of the balance's rank, staging only).
    std::map<std::string, std::function<void()>> openScreen;

    // Look: big-win banner, play stats, AUTO and hold-to-drop.
    // (filled by LookBuilder.cpp)
    BigWinView* bigWin = nullptr;
    StatsView* stats = nullptr;
    PayoutTally* tally = nullptr;  // the running total of a burst of payouts
    AutoDropToggle* autoDrop = nullptr;
    HoldToDrop* holdToDrop = nullptr;
    TableCheckLook* tableCheckLook = nullptr;  // DROP while the start's table check runs
    engine::Button* autoButton = nullptr;
    engine::Button* statsButton = nullptr;

    // The instant replay of big wins (ReplayBuilder.cpp): REPLAY on the banner, the replay's
    // speed button and its layer's click-anywhere end.
    InstantReplay* replay = nullptr;
    engine::Button* replayButton = nullptr;
    engine::Button* replaySpeedButton = nullptr;
    engine::Button* replayEndButton = nullptr;
    std::vector<engine::Button*> replayListButtons;  // in the stats panel, newest win first

    // Playing with a gamepad (PadBuilder.cpp, PadBindings.cpp): the focus ring and the hints.
    engine::FocusRing* focusRing = nullptr;
    InputHints* inputHints = nullptr;
};

/// Creates the game scene from the assets (through scene_build::Builder, SceneBuilderParts.hpp)
/// and wires it: the board (pins, sections, layouts of
/// traps, walls and dividers), the slot row, the ball template, the camera, the wallet, the
/// bet controls, the slot-count and risk buttons, pools and sound. `audio` may be null (silent).
/// Objects are made in a fixed order: the board's physics is built from them in that order.
/// Every link is checked once the scene is built: a missing one is logged as one error line
/// naming it and left in `missingLink`, and the scene is not to be started.
GameScene BuildGameScene(engine::Scene& scene, const GameAssets& assets, AudioRig* audio);
/// BuildGameScene for the game's own entry points: a UI value the scene cannot use (the readers
/// check what they read; the scene reads many more) gives one error line and nothing, never an
/// exception. The half-built scene is to be thrown away.
std::optional<GameScene> TryBuildGameScene(engine::Scene& scene, const GameAssets& assets,
                                           AudioRig* audio);
/// GameAssets::Load, then a scene built from them and thrown away: nothing (said in one line)
/// when the readers or the scene find a value they cannot use.
std::optional<GameAssets> LoadPlayableAssets(const std::filesystem::path& folder);

/// The first link of `game` that the game needs and that is missing, named for a person ("the
/// slot row's trap layout per slot count", "Spawner.row (the slot row)"); empty when there is
/// none. The services the code looks up by type must be in the scene, so that no lookup ever
/// makes a stand-in.
std::string MissingLink(const GameScene& game);

}  // namespace game
