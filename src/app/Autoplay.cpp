#include "app/Autoplay.hpp"

#include <unordered_map>
#include <unordered_set>

#include "game/SceneBuilder.hpp"
#include "ads/AdsManager.hpp"
#include "ads/AdsPopUp.hpp"
#include "ads/BoostGrants.hpp"
#include "ads/JackPotView.hpp"
#include "ads/MultiplyGatesView.hpp"
#include "ads/NoRiskZoneView.hpp"
#include "ads/GemsOfferedPopUp.hpp"
#include "board/GameManager.hpp"
#include "board/RiskManager.hpp"
#include "board/TrapController.hpp"
#include "board/XSelectViewController.hpp"
#include "core/Spawner.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/RankPopUpController.hpp"
#include "economy/ShopManager.hpp"
#include "platform/QuitSignals.hpp"
#include "platform/Random.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "platform/ui/ModalLayer.hpp"

namespace app {
namespace {
/// Marks a ball autoplay has counted.
class Tracked : public engine::ComponentBase<Tracked> {};
/// DROP on an empty wallet opens the coin offer; watch it and wait for the money. False when
/// no money came (no ad to show, or the ad failed).
bool TakeCoinOffer(engine::Scene& scene, const game::GameScene& game, AutoplayResult& result) {
    game.shop->BuyItem();
    if (!game.gemOffer || !game.gemOffer->gameObject().ActiveSelf()) return false;
    game.gemOffer->AdsClick();
    const double until = scene.Time() + 60;
    while (game.wallet->GetMoney() <= 0 && scene.Time() < until) scene.Frame(1.0f / 60.0f);
    if (game.wallet->GetMoney() <= 0) return false;
    result.offered += game.wallet->GetMoney();
    ++result.offers;
    return true;
}

/// Whether the boost `kind` has ended (or never ran), so that a session keeping it on grants
/// it again.
bool BoostEnded(const game::GameScene& game, AdsType kind) {
    switch (kind) {
        case AdsType::NoRiskZone: return !game.noRiskZoneView || game.noRiskZoneView->GetActive();
        case AdsType::GoldenBall: return !game.traps || !game.traps->AnyGolden();
        case AdsType::XLine: return !game.multiplyGatesView || game.multiplyGatesView->GetActive();
        case AdsType::JackPot: return !game.jackPotView || game.jackPotView->GetActive();
        default: return false;
    }
}

}  // namespace

AutoplayResult Autoplay(const game::GameAssets& assets, const AutoplayOptions& options) {
    if (options.seed) {  // the draws and the table shuffles both replay
        engine::Random::Seed(*options.seed);
        engine::Random31::SeedFresh(*options.seed);
    }
    engine::Scene scene;
    auto built = game::TryBuildGameScene(scene, assets, nullptr);
    if (!built) {
        AutoplayResult unplayable;
        unplayable.unplayable = true;
        return unplayable;
    }
    game::GameScene& game = *built;
    if (!game.missingLink.empty()) return {};  // logged by the builder
    const float frame = 1.0f / 60.0f;
    scene.RunFrames(1);
    // Autoplay may try any board, locked or not.
    if (options.slots != engine::SlotCounts::kMin) {
        game.counts->saveID = engine::SlotCounts::Index(options.slots);
        game.gameManager->SelectX(engine::SlotCounts::Index(options.slots));
    }
    if (options.risk == XType::mid) game.risk->Mid();
    if (options.risk == XType::high) game.risk->High();
    if (options.startBalance) {
        game.wallet->money = *options.startBalance;
        game.wallet->SaveMoney();
        game.shop->UpdateUI();
    }
    if (options.armOffers && game.ads) game.ads->RewardedFinish();
    if (options.bet) {
        game.shop->selectedAmount = *options.bet;
        game.shop->UpdateUI();
    }
    scene.RunFrames(2);

    AutoplayResult result;
    result.before = game.wallet->GetMoney();
    // Balls are told apart by a marker, not by address: a landed ball is freed at once and a
    // new one may take its place in memory.
    std::unordered_map<engine::GameObject*, double> bornAt;
    double lastDrop = -1e9;
    auto track = [&] {
        std::unordered_set<engine::GameObject*> present;
        for (engine::GameObject* ball : game.balls->Children()) {
            present.insert(ball);
            if (ball->GetComponent<Tracked>()) continue;
            ball->AddComponent<Tracked>();
            if (bornAt.erase(ball)) ++result.landed;  // the old ball at this address has gone
            bornAt.emplace(ball, scene.Time());
            ++result.balls;
        }
        for (auto it = bornAt.begin(); it != bornAt.end();) {
            if (!present.count(it->first)) {
                ++result.landed;
                it = bornAt.erase(it);
            } else if (scene.Time() - it->second > options.stuckAfter) {
                ++result.stuck;
                scene.Destroy(*it->first);
                it = bornAt.erase(it);
            } else {
                ++it;
            }
        }
    };
    while (result.drops < options.drops) {
        // SIGTERM, SIGINT, SIGHUP: no more drops; what is falling lands below, then the report.
        if (engine::QuitSignals::Requested()) break;
        if (options.keepBoost && BoostEnded(game, *options.keepBoost))
            BoostGrants::Grant(*options.keepBoost);
        if (scene.Time() - lastDrop >= options.dropInterval) {
            if (game.wallet->money <= 0) {
                // Balls still falling may pay the wallet back; only an empty wallet with no ball
                // in play ends the session (where the money offer would open).
                if (bornAt.empty()) {
                    if (options.takeOffers && TakeCoinOffer(scene, game, result)) continue;
                    result.ranDry = true;
                    break;
                }
                scene.Frame(frame);
                track();
                continue;
            }
            const BigInt bet = game.shop->selectedAmount;
            game.shop->BuyItem();
            result.staked += bet;
            ++result.drops;
            lastDrop = scene.Time();
            if (options.progress) {
                engine::SettingsStore::WaitForShared();  // what is reported is stored
                options.progress(result.drops);
            }
        }
        // A rank-up announcement is dismissed as a player would: left open, it would keep every
        // automatic offer waiting (a deep wallet reaches the top rank on its first payment).
        if (game.rankUp && game.rankUp->rankPopUp && game.rankUp->rankPopUp->ActiveSelf()) {
            if (auto* layer = game.rankUp->rankPopUp->GetComponent<engine::ModalLayer>())
                layer->Close();
            else
                game.rankUp->rankPopUp->SetActive(false);
        }
        if (options.takeOffers && game.boostPopup && game.boostPopup->IsShown()) {
            game.boostPopup->ClickAds();
            ++result.offers;
        }
        scene.Frame(frame);
        track();
    }
    // Let everything in flight land.
    const double until = scene.Time() + options.stuckAfter + 1;
    while (!bornAt.empty() && scene.Time() < until) {
        scene.Frame(frame);
        track();
    }
    scene.RunFrames(2);
    track();
    result.stuck += static_cast<int>(bornAt.size());
    result.after = game.wallet->GetMoney();
    result.gameSeconds = scene.Time();
    if (game.spawner) result.tableInPlay = game.spawner->saveBallSpawnAndBox.BallSaves;
    scene.Quit();
    return result;
}

}  // namespace app
