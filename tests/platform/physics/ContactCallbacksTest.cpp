// A contact is told only to the components whose type has the callback. These tests catch a
// component that has it by another way than its own override (an inherited one, a type made
// without ComponentBase) and is then left out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Rigidbody2D.hpp"
#include "platform/Scene.hpp"

using engine::Collider2D;
using engine::Collision2D;
using engine::Component;
using engine::GameObject;

namespace {

std::vector<std::string> heard;

struct OwnOverride : engine::ComponentBase<OwnOverride> {
    void OnCollisionEnter2D(const Collision2D&) override { heard.push_back("own hit"); }
    void OnTriggerEnter2D(Collider2D&) override { heard.push_back("own trigger"); }
};

struct HitBase : Component {
    void OnCollisionEnter2D(const Collision2D&) override { heard.push_back("inherited hit"); }
};
struct Inherited : engine::ComponentBase<Inherited, HitBase> {};

// Made without ComponentBase: it may have any callback.
struct Plain : Component {
    void OnTriggerEnter2D(Collider2D&) override { heard.push_back("plain trigger"); }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Plain>(*this); }
};

struct Deaf : engine::ComponentBase<Deaf> {
    void Update() override {}
};

TEST(ContactCallbacks, EveryComponentWithTheCallbackHearsTheContact) {
    heard.clear();
    engine::Scene scene;
    GameObject& line = scene.CreateObject("Line");
    line.localPosition = {0, 0.5f, 0};
    Collider2D& trigger = line.AddComponent<Collider2D>();
    trigger.radius = 0.2f;
    trigger.isTrigger = true;
    line.AddComponent<Plain>();
    line.AddComponent<Deaf>();
    GameObject& floor = scene.CreateObject("Floor");
    Collider2D& ground = floor.AddComponent<Collider2D>();
    ground.shape = Collider2D::Shape::Polygon;
    ground.vertices = {{-1, -0.1f}, {1, -0.1f}, {1, 0}, {-1, 0}};
    floor.AddComponent<Inherited>();
    GameObject& ball = scene.CreateObject("Ball");
    ball.localPosition = {0, 1, 0};
    ball.AddComponent<Collider2D>().radius = 0.1f;
    ball.AddComponent<engine::Rigidbody2D>();
    ball.AddComponent<OwnOverride>();
    ball.AddComponent<Deaf>();
    for (int i = 0; i < 100 && heard.size() < 4; ++i) scene.Frame(0.02f);
    scene.Quit();
    // The trigger first (the line's side, then the ball's), then the floor (the ball's, the
    // floor's); further hits of a bouncing ball may follow.
    ASSERT_GE(heard.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(heard.begin(), heard.begin() + 4),
        (std::vector<std::string>{"plain trigger", "own trigger", "own hit", "inherited hit"}));
}

}  // namespace
