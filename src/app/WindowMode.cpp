#include "app/WindowMode.hpp"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "ads/BoostGrants.hpp"
#include "game/AudioRig.hpp"
#include "game/GameAssets.hpp"
#include "game/PadBindings.hpp"
#include "game/SceneBuilder.hpp"
#include "app/FinishInFlight.hpp"
#include "app/ReplayOnOffer.hpp"
#include "app/TableCheckGate.hpp"
#include "app/TableGuard.hpp"
#include "ads/AdsManager.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "platform/kit/AdService.hpp"
#include "board/CameraController.hpp"
#include "board/GameManager.hpp"
#include "board/RiskManager.hpp"
#include "board/XSelectViewController.hpp"
#include "presentation/AutoDropToggle.hpp"
#include "presentation/HoldToDrop.hpp"
#include "presentation/QuitConfirm.hpp"
#include "presentation/StatsView.hpp"
#include "economy/ShopManager.hpp"
#include "foundation/Constants.hpp"
#include "platform/Paths.hpp"
#include "platform/StartupTrace.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/window/GameWindow.hpp"
#include "platform/physics/SlotCounts.hpp"

namespace app {
namespace {

/// Presses the drop button at a steady pace (demos and screenshots).
class AutoDrop : public engine::ComponentBase<AutoDrop> {
public:
    engine::Button* drop = nullptr;
    float interval = 0.3f;
    void Update() override {
        elapsed_ += scene().Clock().deltaTime;
        if (elapsed_ < interval || !drop) return;
        elapsed_ = 0;
        drop->Press();
    }

private:
    float elapsed_ = 0;
};

/// Opens an offer as if the player had asked for it (screenshots and demos).
void StageOffer(const game::GameScene& game, const std::string& offer) {
    if (offer.empty() || !game.ads) return;
    if (offer == "card") {
        game.ads->ShowRewarded(AdsType::JackPot);
    } else if (offer == "row") {
        if (game.counts && game.counts->rowAdsPupUp) game.counts->rowAdsPupUp->SetActive(true);
    } else if (offer == "gem") {
        if (game.gemOffer) game.gemOffer->OpenDefault();
    } else if (const auto kind = AdsKinds::FromId(offer)) {
        game.ads->OpenBoost(*kind);
    }
}

/// The keyboard of the game: Space and Enter drop, the arrows and +/- halve and double the
/// bet, the scene's own keys, holding to drop, and Escape closing the top popup or, on the
/// main screen, asking before the game quits.
void BindKeys(engine::GameWindow& window, game::GameScene& game) {
    engine::InputRouter& input = window.Input();
    input.BindKey(SDLK_SPACE, [&] { game.dropButton->Press(); });
    input.BindKey(SDLK_RETURN, [&] { game.dropButton->Press(); });
    for (auto key : {SDLK_LEFT, SDLK_MINUS, SDLK_KP_MINUS})
        input.BindKey(key, [&] { game.halveButton->Press(); });
    for (auto key : {SDLK_RIGHT, SDLK_PLUS, SDLK_EQUALS, SDLK_KP_PLUS})
        input.BindKey(key, [&] { game.doubleButton->Press(); });
    for (const auto& [key, handler] : game.keys) input.BindKey(key, handler);
    // Holding Space or the mouse on DROP keeps dropping (never under an open popup).
    if (game.holdToDrop)
        game.holdToDrop->held = [&input, &game] {
            return !engine::ModalLayer::Top() &&
                   (input.KeyHeld(SDLK_SPACE) || input.HeldButton() == game.dropButton);
        };
    // An open popup or screen answers keys first; Escape closes it before it quits the game.
    input.interceptKey = [](engine::KeyCode key) {
        return key != SDLK_ESCAPE && engine::ModalLayer::HandleKey(key);
    };
    if (game.quitConfirm) game.quitConfirm->quit = [&window] { window.RequestClose(); };
    input.BindKey(SDLK_ESCAPE, [&] {
        if (game.quitConfirm && game.quitConfirm->IsAsking())
            game.quitConfirm->Confirm();  // the second Escape
        else if (engine::ModalLayer::CloseTop())
            return;  // a popup closed, only that one
        else if (game.quitConfirm)
            game.quitConfirm->Ask();
        else
            window.RequestClose();
    });
}

/// Developers: the boost buttons grant their boost at once, without an ad.
void FreeBoosts(game::GameScene& game) {
    for (int i = 0; i < kBoostCount; ++i)
        if (engine::Button* button = game.boostButtons[i]) {
            button->onClick.clear();  // no offer popup: the press itself grants the boost
            button->AddListener([i] { BoostGrants::Grant(kAdsKinds[i].type); });
        }
}

/// Staging: the chosen board, risk, boosts, pace, offer and screen, as if the player had
/// picked them.
void Stage(engine::Scene& scene, game::GameScene& game, const WindowModeOptions& options) {
    if (options.slots != engine::SlotCounts::kMin || options.risk != "low" ||
        options.autodrop > 0 || !options.boosts.empty() || !options.offer.empty()) {
        scene.RunFrames(1);
        if (options.slots != engine::SlotCounts::kMin) {
            const int index = engine::SlotCounts::Index(options.slots);
            game.counts->saveID = index;
            game.gameManager->SelectX(index);
            // A count the player has not unlocked is staged all the same: its button shows as
            // selected, nothing is unlocked in the player's data and no unlock offer opens.
            game.counts->SelectedX(index);
            // The first frame shows the board framed, not mid-zoom.
            game.cameraController->SnapTo(index);
        }
        if (options.risk == "mid") game.riskButtons[1]->Press();
        if (options.risk == "high") game.riskButtons[2]->Press();
        // Boosts granted for the show: nothing of them is stored.
        for (const std::string& boost : options.boosts) BoostGrants::Grant(boost);
        if (options.autodrop > 0) {
            if (game.autoDrop) {
                // The player's own AUTO, at the asked pace: it shows as switched on.
                game.autoDrop->interval = options.autodrop;
                game.autoDrop->SetOn(true);
            } else {
                auto& autoDrop = scene.CreateObject("AutoDrop").AddComponent<AutoDrop>();
                autoDrop.drop = game.dropButton;
                autoDrop.interval = options.autodrop;
            }
        }
        StageOffer(game, options.offer);
    }

    if (options.open == "replay") {
        scene.CreateObject("ReplayOnOffer").AddComponent<ReplayOnOffer>().replay =
            game.replayButton;
    } else if (!options.open.empty()) {
        scene.RunFrames(1);  // the wallet has loaded the balance the screens show
        if (auto it = game.openScreen.find(options.open); it != game.openScreen.end()) it->second();
    }
}

/// A screenshot run takes its frames at a fixed pace; a played one at the display's.
engine::RunOptions RunOptionsFor(const WindowModeOptions& options) {
    engine::RunOptions run;
    if (!options.screenshot.empty()) {
        run.screenshotAfterFrames = options.frames;
        run.screenshotPath = options.screenshot;
        run.screenshotOfWindow = options.windowShot;
        run.fixedFrameTime = 1.0f / 60.0f;
        run.pauseWhenAway = false;  // unattended: a focus change must not freeze the shot
    }
    return run;
}

}  // namespace

int RunWindow(const WindowModeOptions& options) {
    if (auto problem = engine::GameWindow::DisplayProblem()) {
        // A screenshot needs no screen: SDL draws it offscreen.
        if (options.screenshot.empty()) {
            std::fprintf(stderr, "pinfall: %s\n", problem->c_str());
            return 1;
        }
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // Amounts on screen group digits the way the player's own number locale does ("1.500" in
    // German); only the window does this, the tools keep their plain report format.
    std::setlocale(LC_NUMERIC, "");
    const bool withSound = !options.silent && options.screenshot.empty();
    // The sounds are synthesized on a thread of their own while the tables are checked and the
    // window opens; the scene is wired to silent stand-ins that the real sounds replace before
    // the sound device opens, after the first frame.
    const std::string recipes = (engine::Paths::AssetsDir() / "audio" / "sounds.json").string();
    std::future<engine::SynthClips::ClipMap> synthesis;
    if (withSound)
        synthesis =
            std::async(std::launch::async, [recipes] { return engine::SynthClips::Load(recipes); });
    auto assets = game::LoadPlayableAssets(engine::Paths::AssetsDir());
    if (!assets) return 2;  // said in one line naming the file
    engine::StartupTrace::Mark("assets");
    // A remembered pass of the tables is applied here; on a build's first start the replays
    // run while the window opens and the first frames show, with every drop refused until
    // they have passed.
    StartTableCheck tableCheck(*assets, 0);
    if (!options.screenshot.empty()) tableCheck.Await(*assets);
    engine::StartupTrace::Mark("tables");

    game::AudioRig audio;
    if (withSound) audio.clips = engine::SynthClips::StandIns(recipes);

    engine::WindowOptions windowOptions;
    // A shot of the window shows the window itself (under Xvfb for unattended runs).
    windowOptions.hidden = !options.screenshot.empty() && !options.windowShot &&
                           std::getenv("PINFALL_SHOW_WINDOW") == nullptr;
    windowOptions.iconFile = engine::Paths::WindowIconFile().string();
    auto opened = engine::GameWindow::Open(windowOptions);
    if (!opened.window) {
        std::fprintf(stderr, "pinfall: %s\n", opened.error.c_str());
        return 1;
    }
    engine::GameWindow& window = *opened.window;

    engine::AdService::Choose(true);  // the house-ad card, unless PINFALL_ADS says otherwise
    engine::Scene scene;
    auto built = game::TryBuildGameScene(scene, *assets, withSound ? &audio : nullptr);
    if (!built) return 2;  // said in one line
    game::GameScene& game = *built;
    if (!game.missingLink.empty()) {
        std::fprintf(stderr, "pinfall: the game scene lacks %s\n", game.missingLink.c_str());
        return 1;
    }
    BindKeys(window, game);
    game::BindGamepad(window.Gamepad(), game, &window.Input());
    // As after the pad's first press: an offer opened by the staging takes the focus.
    if (options.pad && window.Gamepad().onUsed) window.Gamepad().onUsed();
    if (options.boostsFree) FreeBoosts(game);
    LockDropsUntilChecked(scene, game, tableCheck, *assets);
    Stage(scene, game, options);
    engine::StartupTrace::Mark("scene");

    engine::RunOptions run = RunOptionsFor(options);
    if (withSound) {
        run.afterFirstFrame = [&] {
            engine::SynthClips::Fill(audio.clips, synthesis.get());
            audio.mixer.Open();
            engine::StartupTrace::Mark("sound");
        };
        // Away from the window the game stands still and falls silent.
        window.Pause().onChange = [&audio](bool paused) {
            audio.mixer.SetMasterVolume(paused ? 0.0f : 1.0f);
        };
    }
    // Escape, the close button, SIGTERM, SIGINT or SIGHUP: the balls still falling land and
    // pay, silently and undrawn, before the game saves and ends.
    run.beforeQuit = [&] {
        if (withSound) audio.mixer.Close();
        FinishBallsInFlight(scene, game);
    };
    return window.Run(scene, run);
}

}  // namespace app
