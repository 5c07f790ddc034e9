/*
 * A per-frame component polls the background table check, hands the chosen tables to the assets
 * and spawner, then reopens the shop for drops and removes itself.
 */
#include "app/TableCheckGate.hpp"

#include "core/Spawner.hpp"
#include "economy/ShopManager.hpp"
#include "platform/StartupTrace.hpp"

namespace app {
namespace {

class TableCheckGate : public engine::ComponentBase<TableCheckGate> {
public:
    StartTableCheck* check = nullptr;
    game::GameAssets* assets = nullptr;
    game::GameScene* game = nullptr;

    void Update() override {
        // Collect returns true only once per check, so everything below must happen in this same
        // frame.
        if (!check->Collect(*assets)) return;
        engine::StartupTrace::Mark("checked");
        assets->tables = check->Tables();
        if (Spawner* spawner = game->spawner) {
            for (int r = 0; r < 3; ++r) {
                // Tables are indexed by risk: 0 fills low, 1 mid, 2 high.
                auto& list = r == 0 ? spawner->low : r == 1 ? spawner->mid : spawner->high;
                list.assign(assets->tables[r].begin(), assets->tables[r].end());
            }
            spawner->TablesReplaced();
        }
        // Cleared only after the spawner has its new lists.
        game->shop->tablesPending = false;
        scene().DestroyComponent(*this);
    }
};

}  // namespace

void LockDropsUntilChecked(engine::Scene& scene, game::GameScene& game, StartTableCheck& check,
                           game::GameAssets& assets) {
    // No gate exists without a shop, so Update can use game->shop unchecked.
    if (!check.Pending() || !game.shop) return;
    game.shop->tablesPending = true;
    auto& gate = scene.CreateObject("TableCheckGate").AddComponent<TableCheckGate>();
    gate.check = &check;
    gate.assets = &assets;
    gate.game = &game;
}

}  // namespace app
