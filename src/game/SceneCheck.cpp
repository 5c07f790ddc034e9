/*
 * Checks a finished scene against a table of named tests and returns the name of the first that
 * fails, or an empty string when all pass. The table's order matters: later tests dereference
 * pointers that earlier ones have proved, so running them out of order could crash on an
 * incomplete scene. Nothing is repaired or changed here; Builder::Build calls the check as its
 * last step and logs the name it gets.
 */
#include "game/SceneBuilder.hpp"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsManager.hpp"
#include "board/CameraController.hpp"
#include "board/GameManager.hpp"
#include "board/JackPotController.hpp"
#include "board/TrapController.hpp"
#include "board/XLineController.hpp"
#include "board/XSelectViewController.hpp"
#include "core/Ball.hpp"
#include "core/Spawner.hpp"
#include "core/XButtonController.hpp"
#include "economy/ButtonDisableController.hpp"
#include "economy/MoneyManager.hpp"
#include "economy/ShopManager.hpp"
#include "foundation/PoolManager.hpp"
#include "platform/physics/SlotCounts.hpp"
#include "presentation/SoundManager.hpp"
#include "presentation/UIManager.hpp"

namespace game {

namespace {

/// The services the game's code looks up by type: each must be in the built scene, or the
/// first lookup would quietly make a stand-in that nothing else is linked to.
template <class T>
bool InScene(const engine::Scene* scene) {
    // Only active objects count, so a service on an inactive one is reported as missing. The test
    // proves that some T can be found, not that it is the one GameScene points to.
    return scene && scene->FindFirstActive<T>() != nullptr;
}

}  // namespace

std::string MissingLink(const GameScene& g) {
    const engine::Scene* s = g.scene;
    const XButtonController* row = g.row;
    // Null both when there is no template and when the template has no Ball, so "the ball
    // template" is the name reported in either case.
    const Ball* ball = g.ballTemplate ? g.ballTemplate->GetComponent<Ball>() : nullptr;
    const int counts = engine::SlotCounts::kCount;
    // Reads `row` without a null check, so it may run only after the "the slot row" entry has
    // passed.
    auto slotsLinked = [row] {
        // A longer row passes this test, but the loop then checks its extra slots too.
        if (static_cast<int>(row->xButtons.size()) < engine::SlotCounts::kMax) return false;
        for (const XButton* slot : row->xButtons)
            if (!slot || !slot->renderer || !slot->text || !slot->animationTransform ||
                slot->paid.SubscriberCount() == 0)
                return false;
        return true;
    };
    // Needs the spawner, so its entry stands below the Spawner's own. Only the number of tables
    // per risk is compared, and it must match exactly; what the tables hold is not looked at.
    auto tables = [&g] {
        for (const auto* list : {&g.spawner->low, &g.spawner->mid, &g.spawner->high})
            if (static_cast<int>(list->size()) != engine::SlotCounts::kCount) return false;
        return true;
    };
    // In the order the scene is built; a link is checked only once what holds it is there.
    const std::vector<std::pair<const char*, std::function<bool()>>> links = {
        {"the slot row", [&] { return row != nullptr; }},
        {"the slot row's 15 slots, each with its body, label, dip and wallet",
         [&] { return slotsLinked(); }},
        {"the slot row's trap layout per slot count",
         [&] { return static_cast<int>(row->traps.size()) == counts; }},
        {"the slot row's boost views (no-risk off, slot count changed)",
         [&] {
             // These are counts, not identities. If a third listener joins slotCountChanged,
             // losing one of the three still leaves 2 and passes, so raise the threshold whenever
             // a required listener is added.
             return row->noRiskDisabled.SubscriberCount() > 0 &&
                    row->slotCountChanged.SubscriberCount() >= 2;
         }},
        {"the ball template", [&] { return ball != nullptr; }},
        {"Ball.row (the slot row)", [&] { return ball->row == row; }},
        {"Ball's body, colour and glow",
         [&] { return ball->physicsBody && ball->spriteRenderer && ball->goldenObject; }},
        {"Ball.landed (the landing sound)", [&] { return ball->landed.SubscriberCount() > 0; }},
        {"the Spawner", [&] { return g.spawner && InScene<Spawner>(s); }},
        {"Spawner.row (the slot row)", [&] { return g.spawner->row == row; }},
        {"Spawner.spawnObj and ballParent (ball template and container)",
         [&] { return g.spawner->spawnObj == g.ballTemplate && g.spawner->ballParent == g.balls; }},
        {"Spawner's recorded-drop tables, one per risk and slot count", [&] { return tables(); }},
        {"the GameManager", [&] { return g.gameManager && InScene<GameManager>(s); }},
        {"GameManager's board links (row, traps, counts, camera, lines, jackpot)",
         [&] {
             // The entry above has proved the pointer. The row must be the very same object as the
             // scene's, while the other five links only have to be set.
             const GameManager& gm = *g.gameManager;
             return gm.xButtonController == row && gm.trapController && gm.xSelectViewController &&
                    gm.cameraController && gm.xLineController && gm.jackPotController;
         }},
        {"GameManager.trapFx and goldenGlowFx (pooled effects)",
         [&] { return g.gameManager->trapFx && g.gameManager->goldenGlowFx; }},
        {"JackPotController.row (the slot row)",
         [&] { return g.jackpot && g.jackpot->row == row; }},
        {"the PoolManager and its idle folder",
         [&] {
             // Both halves are needed: GameScene's pointer serves direct callers, and the scene
             // lookup serves code that finds the pool by type.
             return g.pools && g.pools->poolTransform &&
                    InScene<Managers_Controllers::PoolManager>(s);
         }},
        {"the wallet (MoneyManager)", [&] { return g.wallet && InScene<MoneyManager>(s); }},
        {"MoneyManager's payout text, its start and end",
         [&] { return g.wallet->animate && g.wallet->start && g.wallet->end; }},
        {"MoneyManager.shopManager (the bet controls)",
         [&] { return g.shop && g.wallet->shopManager == g.shop; }},
        {"ShopManager's buttons and texts",
         [&] {
             // Relies on the "MoneyManager.shopManager" entry, which has shown that `g.shop` is
             // set and is the shop the wallet uses.
             const ShopManager& shop = *g.shop;
             return shop.halveButton && shop.doubleButton && shop.buyButton && shop.moneyText &&
                    shop.selectedAmountText;
         }},
        {"ShopManager.onEmptyWallet (the coin offer)", [&] { return bool(g.shop->onEmptyWallet); }},
        {"the input lock (ButtonDisableController)",
         [&] { return g.lock && InScene<ButtonDisableController>(s); }},
        {"the sound (SoundManager)", [&] { return g.sound && InScene<Manager::SoundManager>(s); }},
        {"the UIManager and its views (coin offer, no-risk, jackpot, lines)",
         [&] {
             // BuildServices adds the UIManager without any views, so this entry fails unless the
             // parts after it have linked all four.
             return g.ui && InScene<UIManager>(s) && g.ui->gemsOffered && g.ui->noRiskZoneView &&
                    g.ui->jackPotView && g.ui->multiplyGatesView;
         }},
        {"the AdsManager and its popups and views",
         [&] {
             // The pointer is tested before its fields, so a scene without ads gives this name
             // instead of a crash. A new popup or view that AdsManager cannot do without belongs
             // in this chain.
             return g.ads && InScene<AdsManager>(s) && g.ads->adsPopUp && g.ads->gemsOfferedPopUp &&
                    g.ads->xSelectViewController && g.ads->noRiskZone && g.ads->jackPotView &&
                    g.ads->multiplyGatesView;
         }},
    };
    // Stopping at the first failure is what protects the later tests: with no slot row the
    // function returns "the slot row", and `row->traps` is never reached. Put a new entry below
    // the ones that prove the pointers it reads.
    for (const auto& [name, linked] : links)
        if (!linked()) return name;
    // Empty is the one value that Build takes as complete, so an entry's name must never be an
    // empty string.
    return {};
}

}  // namespace game
