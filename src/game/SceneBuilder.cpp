/*
 * Puts the game scene together from parts run in one fixed sequence, each leaving pointers in
 * `built_` or in the builder's members for later parts to link to. The services come in the
 * middle: they use the row, spawner and templates made before them, and are themselves completed
 * by the parts that follow. Around the builder sit three entries: a plain build that lets asset
 * errors escape, a guarded one that turns them into a logged error and no scene, and a loader that
 * proves a folder of assets by building a trial scene from it.
 */
#include "game/SceneBuilder.hpp"

#include <mutex>
#include <set>

#include "game/SceneBuilderParts.hpp"
#include "game/AudioRig.hpp"
#include "game/SceneLinks.hpp"
#include "board/GameManager.hpp"
#include "board/JackPotController.hpp"
#include "core/Ball.hpp"
#include "economy/MoneyManager.hpp"
#include "foundation/PoolManager.hpp"
#include "platform/Log.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "presentation/SoundManager.hpp"
#include "presentation/UIManager.hpp"

namespace game::scene_build {

// The slot row, spawner, ball template and payout template are dereferenced here, so the parts
// that set them must have run. Some links stay open: GameManager's xSelectViewController and
// xLineController are not assigned here, yet MissingLink demands them, so a later part has to fill
// them in.
void Builder::BuildServices() {
    GameObject& managers = Object("Managers", nullptr);
    auto& gm = Object("GameManager", &managers).AddComponent<GameManager>();
    gm.xButtonController = built_.row;
    gm.trapController = trapController_;
    gm.cameraController = built_.cameraController;
    gm.trapFx = trapFxTemplate_;
    gm.goldenGlowFx = goldenGlowTemplate_;
    auto& jackpot = Object("JackPot", &managers).AddComponent<JackPotController>();
    jackpot.jpColor = NeedColour(boardLook_, "jackpotColor", "ui/layout.json: board");
    jackpot.row = built_.row;
    gm.jackPotController = &jackpot;
    built_.gameManager = &gm;
    built_.jackpot = &jackpot;
    built_.traps = trapController_;

    auto& pools = Object("Pools", &managers).AddComponent<Managers_Controllers::PoolManager>();
    pools.poolTransform = &Object("PoolIdle", &managers);
    // A "pools" value that is not an object still gets past this line; the lookup of its first key
    // then finds nothing, and the error reads "game.json: pools.payoutText is missing".
    const auto sizes = Need<json>(assets_.game, "pools", "game.json");
    pools.pools = {{payoutTemplate_, Need<int>(sizes, "payoutText", "game.json: pools")},
                   {trapFxTemplate_, Need<int>(sizes, "trapFx", "game.json: pools")},
                   {goldenGlowTemplate_, Need<int>(sizes, "goldenGlow", "game.json: pools")}};
    built_.pools = &pools;

    // The wallet starts before the bet controls, so their first redraw reads the real balance.
    auto& wallet = Object("Wallet", &managers).AddComponent<MoneyManager>();
    // This is the Text on the template itself. If the template had none, the pointer would be null
    // and MissingLink would name the wallet's payout text.
    wallet.animate = payoutTemplate_->GetComponent<engine::Text>();
    built_.wallet = &wallet;

    auto& sound = Object("Sound", &managers).AddComponent<Manager::SoundManager>();
    // A silent build skips this whole block, so none of the "sounds" entries are read. The
    // SoundManager is still made, because LinkDrops takes its address and MissingLink looks it up
    // in the scene.
    if (audio_) {
        const auto sounds = Need<json>(assets_.game, "sounds", "game.json");
        auto entry = [&](const char* key, Manager::Sound& into) {
            const auto e = Need<json>(sounds, key, "game.json: sounds");
            // Kept in a named string because Need takes a plain pointer to it. For the key "click"
            // a missing volume is reported as "game.json: sounds.click.volume is missing".
            const std::string where = std::string("game.json: sounds.") + key;
            into.soundClip = audio_->Clip(Need<std::string>(e, "clip", where.c_str()));
            into.volume = Need<float>(e, "volume", where.c_str());
        };
        entry("click", audio_->data.clickSound);
        entry("currencyChanged", audio_->data.currencyChanged);
        entry("boxCollect", audio_->data.boxCollect);
        entry("testSound", audio_->data.testSound);
        entry("pinTick", audio_->data.pinTick);
        entry("fanfare", audio_->data.fanfare);
        const auto landing = Need<json>(sounds, "landing", "game.json: sounds");
        audio_->landing.SetClip(
            audio_->Clip(Need<std::string>(landing, "clip", "game.json: sounds.landing")));
        audio_->landing.SetVolume(Need<float>(landing, "volume", "game.json: sounds.landing"));
        const auto music = Need<json>(sounds, "music", "game.json: sounds");
        audio_->music.SetClip(
            audio_->Clip(Need<std::string>(music, "clip", "game.json: sounds.music")));
        audio_->music.SetLoop(true);
        audio_->music.SetVolume(Need<float>(music, "volume", "game.json: sounds.music"));
        // From here the SoundManager points into the AudioRig and owns none of it, so the rig must
        // outlive every use of the sound.
        sound.soundData = &audio_->data;
        sound.loopAudioClip = &audio_->music;
        sound.sfxAudioSource = &audio_->effects;
        sound.boxSource = &audio_->landing;
        sound.tickSource = &audio_->ticks;
        sound.ticksPerFrame = Need<int>(sounds, "ticksPerFrame", "game.json: sounds");
    }
    built_.sound = &sound;
    // A landing: the sound, then the payment into the wallet, then the looks (BuildLook).
    LinkDrops(*built_.ballTemplate->GetComponent<Ball>(), *built_.spawner, *built_.row, &sound);
    PayIntoWallet(*built_.row, wallet);
    built_.ui = &Object("UIManager", &managers).AddComponent<UIManager>();
}

// The result holds raw pointers into the scene, so it is usable only while that scene lives. A
// missing link does not stop the build: the scene is returned with `missingLink` set.
GameScene Builder::Build() {
    built_.scene = &scene_;
    scene_.Physics().SetSettings(board_.physics);
    BuildBoard();
    BuildSlotRow();
    BuildLines();
    BuildBallsAndTemplates();
    BuildCamera();
    BuildServices();
    BuildCanvas();
    BuildBoosts();
    BuildOffers();
    BuildScreens();
    BuildLook();
    // The check has to come after the last part, since links that one part leaves open are closed
    // by later ones; any earlier and it would report those as missing.
    built_.missingLink = MissingLink(built_);
    if (!built_.missingLink.empty())
        engine::Log::Error("Game scene: " + built_.missingLink +
                           " is missing; the game does not start");
    return built_;
}

// An absent file is no error here: the caller gets an empty object, and its first Need on that
// throws, naming the key. The object is static, so the returned reference stays valid after the
// call.
const json& Builder::Ui(const std::string& name) const {
    static const json empty = json::object();
    const auto it = assets_.ui.find(name);
    return it == assets_.ui.end() ? empty : it->second;
}

}  // namespace game::scene_build

namespace game {

GameScene BuildGameScene(engine::Scene& scene, const GameAssets& assets, AudioRig* audio) {
    // The builder is a temporary, so its own members, such as the pointers to templates, are gone
    // after this line; only the returned GameScene carries links out.
    return scene_build::Builder(scene, assets, audio).Build();
}

// An empty result means that a value was missing or did not fit. A missing link raises no
// exception, so that scene does come back, and the caller has to look at `missingLink` as well.
std::optional<GameScene> TryBuildGameScene(engine::Scene& scene, const GameAssets& assets,
                                           AudioRig* audio) {
    try {
        return BuildGameScene(scene, assets, audio);
    } catch (const scene_build::MissingAssetValue& e) {
        engine::Log::Error("The game's assets in " + assets.folder.string() +
                           " cannot be played: " + e.what());
    } catch (const nlohmann::json::exception& e) {
        // nlohmann's message says what the value is and what was wanted ("type must be number,
        // but is string"), after an id the designer does not need.
        std::string what = e.what();
        // For example "[json.exception.type_error.302] type must be number, but is string" is cut
        // to "type must be number, but is string". Without a "] " the text stays whole.
        if (const auto end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
        // The start builds scenes on several threads (measuring the boards): said once.
        static std::mutex mutex;
        static std::set<std::string> said;
        const std::string line =
            "The game's assets in " + assets.folder.string() +
            " cannot be played: a value in ui/ or game.json does not fit the scene (" + what + ")";
        std::lock_guard lock(mutex);
        // The whole line is the key, so another folder or another complaint is still logged.
        // Insertion and logging share the lock; otherwise two threads could race on the set.
        if (said.insert(line).second) engine::Log::Error(line);
    }
    return std::nullopt;
}

std::optional<GameAssets> LoadPlayableAssets(const std::filesystem::path& folder) {
    auto assets = GameAssets::Load(folder);
    if (!assets) return std::nullopt;
    // A scene built and thrown away: the values only the scene reads are checked before the
    // start measures the boards or plays.
    const engine::Log::QuietInfo quiet;
    engine::Scene trial;
    // Null audio lets the trial run without an AudioRig. The trial scene is destroyed on return,
    // and only the assets are handed on.
    if (!TryBuildGameScene(trial, *assets, nullptr)) return std::nullopt;
    return assets;
}

}  // namespace game
