#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/GameAssets.hpp"
#include "game/SceneBuilder.hpp"
#include "board/GameManager.hpp"
#include "board/TrapController.hpp"
#include "board/XSelectViewController.hpp"
#include "core/XButtonController.hpp"
#include "foundation/Constants.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/Paths.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/kit/RemoteTuning.hpp"
#include "platform/SettingsStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"
#include "support/TempDataDir.hpp"
#include "tools/DropLab.hpp"
#include "platform/physics/SlotCounts.hpp"

// The board set-up on the game's own scene, built from assets/ as the game builds it.

namespace {

using engine::BoardPart;
using engine::StaticShape;

const std::optional<game::GameAssets>& LoadedAssets() {
    static const std::optional<game::GameAssets> assets =
        game::GameAssets::Load(engine::Paths::AssetsDir());
    return assets;
}
const game::GameAssets& Assets() { return *LoadedAssets(); }

struct RealBoard : ::testing::Test {
    testing_support::TempDataDir data;
    std::optional<engine::Scene> scene;
    game::GameScene game;

    void SetUp() override {
        engine::RemoteTuning::Clear();
        ASSERT_TRUE(LoadedAssets().has_value());
        Start();
    }
    void Start() {
        scene.reset();
        scene.emplace();
        game = game::BuildGameScene(*scene, Assets(), nullptr);
        scene->RunFrames(2);
    }
    /// Lays the board out for `slots` and lets the row's move and the camera's framing finish.
    void Choose(int slots) {
        game.gameManager->SelectX(slots - 9);
        scene->RunFrames(15);
    }
    int Slots() const { return game.row->boxCount + 1; }

    /// The board's shapes by kind, as the physics takes them from the scene.
    std::map<BoardPart, std::vector<StaticShape>> SceneBoard() {
        std::vector<engine::Collider2D*> colliders;
        const std::vector<StaticShape> shapes = scene->Physics().CollectBoard(&colliders);
        std::map<BoardPart, std::vector<StaticShape>> parts;
        for (size_t i = 0; i < shapes.size(); ++i) {
            const engine::GameObject& o = colliders[i]->gameObject();
            BoardPart part = BoardPart::XLine;
            if (o.GetComponent<XButton>())
                part = BoardPart::Slot;
            else if (o.tag == "Trap")
                part = BoardPart::Trap;
            else if (o.name.starts_with("Pin"))
                part = BoardPart::Pin;
            else if (o.name.starts_with("Wall"))
                part = BoardPart::Wall;
            else if (o.name.starts_with("Divider"))
                part = BoardPart::Divider;
            else
                EXPECT_TRUE(shapes[i].sensor) << "unexpected board piece " << o.name;
            parts[part].push_back(shapes[i]);
        }
        return parts;
    }
};

std::map<BoardPart, std::vector<StaticShape>> DesignedBoard(int slots) {
    std::map<BoardPart, std::vector<StaticShape>> parts;
    for (const StaticShape& s : Assets().board.StaticShapesFor(slots))
        parts[engine::BoardData::PartOf(s.userId)].push_back(s);
    return parts;
}

bool Near(const StaticShape& a, const StaticShape& b) {
    constexpr float eps = 1e-5f;
    if (a.kind != b.kind || a.sensor != b.sensor || a.vertices.size() != b.vertices.size())
        return false;
    if (a.kind == StaticShape::Kind::Circle)
        return std::abs(a.center.x - b.center.x) < eps && std::abs(a.center.y - b.center.y) < eps &&
               std::abs(a.radius - b.radius) < eps;
    for (size_t i = 0; i < a.vertices.size(); ++i)
        if (std::abs(a.vertices[i].x - b.vertices[i].x) >= eps ||
            std::abs(a.vertices[i].y - b.vertices[i].y) >= eps)
            return false;
    return true;
}

/// Every designed shape of a kind has exactly one counterpart on the scene's board.
void ExpectSameShapes(const std::vector<StaticShape>& scene,
                      const std::vector<StaticShape>& designed, const char* kind) {
    EXPECT_EQ(scene.size(), designed.size()) << kind;
    std::vector<bool> used(scene.size(), false);
    int missing = 0;
    for (const StaticShape& d : designed) {
        bool found = false;
        for (size_t i = 0; i < scene.size() && !found; ++i)
            if (!used[i] && Near(scene[i], d)) used[i] = found = true;
        if (!found) ++missing;
    }
    EXPECT_EQ(missing, 0) << kind << ": designed shapes not on the scene's board";
}

}  // namespace

TEST_F(RealBoard, StartUpAsksForVsyncAndSixtyFramesASecond) {
    engine::Screen::vSyncCount = 0;
    engine::Screen::targetFrameRate = -1;
    Start();
    EXPECT_EQ(engine::Screen::vSyncCount, 1);
    EXPECT_EQ(engine::Screen::targetFrameRate, 60);
}

// Whatever count and risk the player had chosen, a restart shows the 9-slot board at low risk
// with button 0 chosen; only the unlocks are kept.
TEST_F(RealBoard, ARestartKeepsTheUnlocksAndStartsOnNineSlotsAtLowRisk) {
    game.counts->RowAdsFinish();
    EXPECT_TRUE(game.countButtons[3]->Press());
    EXPECT_TRUE(game.riskButtons[2]->Press());
    scene->RunFrames(15);
    ASSERT_EQ(Slots(), 12);
    engine::SettingsStore::Shared().Save();  // the wallet's next save flushes the store
    scene->Quit();
    data.ReopenStore();

    Start();
    EXPECT_EQ(Misc::Constants::GetUnlockRowId(), 4);
    EXPECT_EQ(Slots(), 9);
    EXPECT_EQ(game.row->GetXType(), XType::low);
    EXPECT_EQ(game.counts->saveID, 0);
    const engine::Sprite* selected = Assets().Sprite("count_selected");
    const engine::Sprite* locked = Assets().Sprite("count_locked");
    for (int i = 0; i < 7; ++i) {
        const engine::Sprite* look = game.countButtons[i]->targetGraphic->sprite;
        EXPECT_EQ(look == selected, i == 0) << i;
        EXPECT_EQ(look == locked, i >= 4) << i;
        EXPECT_EQ(game.countButtons[i]->interactable, i <= 4) << i;
    }
    for (engine::GameObject* section : game.traps->xSets) EXPECT_FALSE(section->ActiveSelf());
    EXPECT_EQ(game.camera->orthographicSize, Assets().board.cameras[0].size);
    const auto& ref = Assets().board.cameras[0].position;
    EXPECT_EQ(game.camera->gameObject().Position(), (engine::Vec3{ref.x, ref.y, 0}));
}

// For every slot count the physics sees the designed board: the sections up to that count,
// that count's walls, traps and dividers, no pin where one of its traps stands, the slot row
// at the count's height; and the camera shows that count's framing.
TEST_F(RealBoard, EveryCountGivesItsDesignedBoardAndFraming) {
    for (int n : {9, 10, 11, 12, 13, 14, 15}) {
        SCOPED_TRACE(std::to_string(n) + " slots");
        Start();
        if (n != 9) Choose(n);
        ASSERT_EQ(Slots(), n);
        auto sceneBoard = SceneBoard();
        auto designed = DesignedBoard(n);
        ExpectSameShapes(sceneBoard[BoardPart::Pin], designed[BoardPart::Pin], "pins");
        ExpectSameShapes(sceneBoard[BoardPart::Trap], designed[BoardPart::Trap], "traps");
        ExpectSameShapes(sceneBoard[BoardPart::Wall], designed[BoardPart::Wall], "walls");
        ExpectSameShapes(sceneBoard[BoardPart::Slot], designed[BoardPart::Slot], "slots");
        ExpectSameShapes(sceneBoard[BoardPart::Divider], designed[BoardPart::Divider], "dividers");
        ExpectSameShapes(sceneBoard[BoardPart::XLine], designed[BoardPart::XLine],
                         "multiplier lines");

        const engine::BoardCamera& ref = Assets().board.cameras[n - 9];
        EXPECT_EQ(game.camera->orthographicSize, ref.size);
        EXPECT_EQ(game.camera->gameObject().Position(),
                  (engine::Vec3{ref.position.x, ref.position.y, 0}));
    }
}

// The recorded tables were made on a board laid out straight from the start; a player who
// wanders through other counts first must get that board bit for bit, or the steering fails.
TEST_F(RealBoard, TheBoardOfACountDoesNotDependOnTheCountsChosenBefore) {
    scene.reset();  // one game scene at a time: its services exist once
    std::map<int, std::vector<StaticShape>> recorded;
    for (int n = engine::SlotCounts::kMin; n <= engine::SlotCounts::kMax; ++n)
        recorded[n] = tools::SnapshotBoard(Assets(), n).shapes;
    Start();
    for (int n : {15, 9, 12, 13, 12, 10, 14, 11, 15, 13, 9, 11}) {
        Choose(n);
        EXPECT_TRUE(engine::SameBoard(scene->Physics().CollectBoard(), recorded[n]))
            << "after choosing " << n;
    }
}
