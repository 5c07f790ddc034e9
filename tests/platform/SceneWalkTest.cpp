// The loop keeps what it asks every frame (active in the hierarchy, who waits for Start, who has
// per-frame callbacks) instead of working it out again: these tests catch a kept answer that
// went stale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Scene.hpp"

using engine::GameObject;
using engine::Scene;

namespace {

bool WalkedActive(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->Parent())
        if (!p->ActiveSelf()) return false;
    return true;
}

std::vector<std::string>* journal = nullptr;

struct Named : engine::ComponentBase<Named> {
    std::string label;
    void Start() override { journal->push_back("start " + label); }
};

// A callback from a base the component type does not override itself, and a type with none.
struct StepsBase : engine::Component {
    void FixedUpdate() override { journal->push_back("step"); }
    void LateUpdate() override { journal->push_back("late"); }
};
struct Stepper : engine::ComponentBase<Stepper, StepsBase> {};
struct Quiet : engine::ComponentBase<Quiet> {};

}  // namespace

TEST(SceneWalk, ActiveInHierarchyFollowsEveryActivationReparentingAndClone) {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    GameObject& a = scene.CreateObject("a", &root);
    GameObject& b = scene.CreateObject("b", &a);
    GameObject& c = scene.CreateObject("c", &b);
    GameObject& other = scene.CreateObject("other");
    std::vector<GameObject*> all{&root, &a, &b, &c, &other};
    auto check = [&](const char* step) {
        for (GameObject* o : all)
            EXPECT_EQ(o->ActiveInHierarchy(), WalkedActive(*o)) << step << ": " << o->name;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"root off", [&] { root.SetActive(false); }},
        {"b off under an inactive root", [&] { b.SetActive(false); }},
        {"root on, b still off", [&] { root.SetActive(true); }},
        {"c moved under other", [&] { c.SetParent(&other); }},
        {"other off", [&] { other.SetActive(false); }},
        {"b moved under c (inactive)", [&] { b.SetParent(&c); }},
        {"other on", [&] { other.SetActive(true); }},
        {"b on", [&] { b.SetActive(true); }},
        {"b to the top level", [&] { b.SetParent(nullptr); }},
    };
    for (const auto& [name, act] : steps) {
        act();
        check(name);
    }
    other.SetActive(false);
    GameObject& clone = scene.Instantiate(other, &root);  // its own flags, under an active parent
    all.push_back(&clone);
    for (GameObject* child : clone.Children()) all.push_back(child);
    check("clone of an inactive subtree");
    clone.SetActive(true);
    check("clone switched on");
}

TEST(SceneWalk, StartsComeInRegistrationOrderWhateverOrderThingsAreSwitchedOnIn) {
    std::vector<std::string> log;
    journal = &log;
    Scene scene;
    std::vector<GameObject*> objects;
    for (const char* label : {"first", "second", "third"}) {
        GameObject& o = scene.CreateObject(label);
        o.SetActive(false);
        o.AddComponent<Named>().label = label;
        objects.push_back(&o);
    }
    scene.Frame(0.02f);
    EXPECT_TRUE(log.empty()) << "inactive components do not start";
    objects[2]->SetActive(true);
    objects[0]->SetActive(true);
    scene.Frame(0.02f);
    objects[1]->SetActive(true);
    scene.Frame(0.02f);
    scene.Frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"start first", "start third", "start second"}));
    journal = nullptr;
}

TEST(SceneWalk, CallbacksInheritedFromABaseStillRunAndTypesWithoutThemAreSkipped) {
    std::vector<std::string> log;
    journal = &log;
    Scene scene;
    GameObject& o = scene.CreateObject("o");
    o.AddComponent<Quiet>();
    o.AddComponent<Stepper>();
    GameObject& copy = scene.Instantiate(o);  // clones keep what their type has
    scene.RunFrames(1, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"step", "step", "late", "late"}));
    copy.SetActive(false);
    log.clear();
    scene.RunFrames(1, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"step", "late"}));
    journal = nullptr;
}
