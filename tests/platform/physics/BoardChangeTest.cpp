// A ball is placed in a world built from the board as it is at that step. The board is read
// into buffers kept from one placing to the next, from a list of its colliders kept while the
// hierarchy above them stays, with the place and scale of a run of sibling pins worked out once:
// these tests catch a board read that kept something from before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/physics/Collider2D.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/Scene.hpp"

using engine::Collider2D;
using engine::GameObject;
using engine::Scene;

namespace {

// Two rows of pins whose objects alternate between the rows (the board is read in creation
// order, so the parent changes from one pin to the next), a rotated polygon wall between circles,
// a trap that starts switched off and a multiplier line that is always in the world.
struct Board {
    Scene scene;
    GameObject* root = nullptr;
    GameObject* rowA = nullptr;
    GameObject* rowB = nullptr;
    std::vector<Collider2D*> colliders;  // in creation order
    GameObject* pinA1 = nullptr;
    GameObject* pinB1 = nullptr;
    GameObject* wall = nullptr;
    GameObject* pinA2 = nullptr;
    GameObject* trap = nullptr;
    GameObject* line = nullptr;

    Board() {
        root = &scene.CreateObject("Board");
        root->localPosition = {0.1f, 0.2f, 0};
        root->localScale = {1.5f, 1.25f, 1};
        rowA = &scene.CreateObject("RowA", root);
        rowA->localPosition = {0, 1, 0};
        rowB = &scene.CreateObject("RowB", root);
        rowB->localPosition = {0.3f, 0.5f, 0};
        rowB->localScale = {0.5f, 0.5f, 1};
        pinA1 = &Pin("A1", rowA, -1);
        pinB1 = &Pin("B1", rowB, -0.5f);
        wall = &scene.CreateObject("Wall", root);
        wall->rotation = 30;
        Collider2D& w = wall->AddComponent<Collider2D>();
        w.shape = Collider2D::Shape::Polygon;
        w.vertices = {{-0.1f, -1}, {0.1f, -1}, {0.1f, 1}, {-0.1f, 1}};
        colliders.push_back(&w);
        pinA2 = &Pin("A2", rowA, 1);
        trap = &Pin("Trap", root, 0);
        trap->SetActive(false);
        line = &Pin("Line", root, 0.5f);
        line->GetComponent<Collider2D>()->alwaysInWorld = true;
        line->GetComponent<Collider2D>()->isTrigger = true;
    }

    GameObject& Pin(const std::string& name, GameObject* parent, float x) {
        GameObject& pin = scene.CreateObject(name, parent);
        pin.localPosition = {x, 0, 0};
        Collider2D& c = pin.AddComponent<Collider2D>();
        c.radius = 0.07f;
        colliders.push_back(&c);
        return pin;
    }

    // Places a ball high above the board and takes one step.
    engine::Rigidbody2D& Drop() {
        GameObject& ball = scene.CreateObject("Ball");
        ball.localPosition = {0, 9, 0};
        engine::Rigidbody2D& body = ball.AddComponent<engine::Rigidbody2D>();
        scene.Frame(0.02f);
        return body;
    }

    // The board worked out afresh from every collider's own world place and scale.
    std::vector<engine::StaticShape> Expected() const {
        std::vector<engine::StaticShape> shapes;
        for (const Collider2D* c : colliders) {
            if (c->IsDestroyed() || c->gameObject().IsDestroyed()) continue;
            if (!c->alwaysInWorld && !c->IsActiveAndEnabled()) continue;
            shapes.push_back(engine::ToWorldShape(*c, static_cast<uint32_t>(shapes.size())));
        }
        return shapes;
    }
};

TEST(BoardChange, EachBallIsPlacedInAWorldOfTheBoardAsItStandsThen) {
    struct Case {
        const char* what;
        std::function<void(Board&)> change;
        bool newWorld;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Board&) {}, false},
        {"a multiplier line switched off", [](Board& b) { b.line->SetActive(false); }, false},
        {"a pin moved", [](Board& b) { b.pinA2->localPosition.x += 0.01f; }, true},
        {"a pin scaled",
         [](Board& b) {
             b.pinB1->localScale = {2, 2, 1};
         },
         true},
        {"the wall rotated", [](Board& b) { b.wall->rotation = 31; }, true},
        {"a row moved", [](Board& b) { b.rowB->localPosition.y += 0.01f; }, true},
        {"a row scaled",
         [](Board& b) {
             b.rowA->localScale = {1.1f, 1, 1};
         },
         true},
        {"the whole board moved", [](Board& b) { b.root->localPosition.x = 0.2f; }, true},
        {"a pin moved to the other row", [](Board& b) { b.pinA1->SetParent(b.rowB, false); }, true},
        {"a pin switched off (the wall takes its place)",
         [](Board& b) { b.pinB1->SetActive(false); }, true},
        {"the wall's collider disabled (a pin takes its place)",
         [](Board& b) { b.wall->GetComponent<Collider2D>()->SetEnabled(false); }, true},
        {"a row switched off", [](Board& b) { b.rowA->SetActive(false); }, true},
        {"a trap switched on", [](Board& b) { b.trap->SetActive(true); }, true},
        {"a pin destroyed",
         [](Board& b) {
             // Its collider is freed once the frame is over: the fresh board must not read it.
             std::erase(b.colliders, b.pinA1->GetComponent<Collider2D>());
             b.scene.Destroy(*b.pinA1);
         },
         true},
        {"a pin added", [](Board& b) { b.Pin("A3", b.rowA, 1.5f); }, true},
        {"a post added outside the board's hierarchy",
         [](Board& b) {
             GameObject& post = b.scene.CreateObject("Post");
             post.localPosition = {1, -1, 0};
             b.colliders.push_back(&post.AddComponent<Collider2D>());
         },
         true},
        {"the wall's collider destroyed",
         [](Board& b) {
             Collider2D* wall = b.wall->GetComponent<Collider2D>();
             std::erase(b.colliders, wall);
             b.scene.DestroyComponent(*wall);
         },
         true},
        {"a pin given a body (it falls: no longer board)",
         [](Board& b) {
             std::erase(b.colliders, b.pinB1->GetComponent<Collider2D>());
             b.pinB1->AddComponent<engine::Rigidbody2D>();
         },
         true},
        {"a falling stone that loses its body (it stays: board)",
         [](Board& b) {
             GameObject& stone = b.scene.CreateObject("Stone");  // a hierarchy of its own
             stone.localPosition = {0.2f, 3, 0};
             auto& body = stone.AddComponent<engine::Rigidbody2D>();
             Collider2D& c = stone.AddComponent<Collider2D>();
             b.scene.Frame(0.02f);  // placed as a ball: the board does not change
             c.radius = 0.2f;
             b.scene.DestroyComponent(body);
             b.colliders.push_back(&c);
         },
         true},
        {"the whole board put under a switched-off object",
         [](Board& b) {
             GameObject& away = b.scene.CreateObject("Away");
             away.SetActive(false);
             b.root->SetParent(&away, false);
         },
         true},
        {"the whole board put under another object",
         [](Board& b) {
             GameObject& holder = b.scene.CreateObject("Holder");
             holder.localPosition = {0, -0.5f, 0};
             b.root->SetParent(&holder, false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        engine::PhysicsSystem& physics = board.scene.Physics();
        const engine::Rigidbody2D& first = board.Drop();
        ASSERT_NE(physics.BoardOf(first), nullptr);
        const std::vector<engine::StaticShape> before = *physics.BoardOf(first);
        EXPECT_TRUE(engine::SameBoard(before, board.Expected()));

        c.change(board);
        const engine::Rigidbody2D& second = board.Drop();
        ASSERT_NE(physics.BoardOf(second), nullptr);
        EXPECT_EQ(second.worldSerial != first.worldSerial, c.newWorld);
        EXPECT_EQ(physics.WorldCount(), c.newWorld ? 2 : 1);
        EXPECT_TRUE(engine::SameBoard(*physics.BoardOf(second), board.Expected()));
        // The first ball's world keeps the board it was built with.
        EXPECT_TRUE(engine::SameBoard(*physics.BoardOf(first), before));
        EXPECT_EQ(physics.CollidersOf(second)->size(), physics.BoardOf(second)->size());
    }
}

// What a reader keeps about the board's colliders (the slot of each shape, for the replay) holds
// while the board list's version stays: every change to the hierarchies of the board moves it.
TEST(BoardChange, TheBoardListVersionMovesWithEveryChangeAboveTheBoardsColliders) {
    struct Case {
        const char* what;
        std::function<void(Board&)> change;
        bool moves;
    };
    struct Tag : engine::ComponentBase<Tag> {};
    const std::vector<Case> cases = {
        {"nothing", [](Board&) {}, false},
        {"a ball dropped", [](Board& b) { b.Drop(); }, false},
        {"a component added to a pin", [](Board& b) { b.pinA2->AddComponent<Tag>(); }, true},
        {"a component of a pin destroyed",
         [](Board& b) { b.scene.DestroyComponent(*b.pinA1->GetComponent<Tag>()); }, true},
        {"a pin switched off", [](Board& b) { b.pinB1->SetActive(false); }, true},
        {"a pin moved to the other row", [](Board& b) { b.pinA1->SetParent(b.rowB, false); }, true},
        {"a post added outside the board's hierarchy",
         [](Board& b) { b.scene.CreateObject("Post").AddComponent<Collider2D>(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board board;
        board.pinA1->AddComponent<Tag>();
        board.Drop();
        const uint64_t before = board.scene.Physics().BoardListVersion();
        c.change(board);
        EXPECT_EQ(board.scene.Physics().BoardListVersion() != before, c.moves);
    }
}

}  // namespace
