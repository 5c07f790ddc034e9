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

// Says when it starts, steps and updates; its Start may switch other things on.
struct Player : engine::ComponentBase<Player> {
    std::string label;
    std::function<void()> onStart, onDestroy;
    void Start() override {
        journal->push_back("start " + label);
        if (onStart) onStart();
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy();
    }
    void FixedUpdate() override { journal->push_back("step " + label); }
    void Update() override { journal->push_back("update " + label); }
};

// Runs to its first wait at once, resumes at the next tick of its component's routines.
engine::Routine Resumes(std::string label, std::function<void()> then) {
    journal->push_back("begin " + label);
    co_await engine::NextFrame{};
    journal->push_back("resume " + label);
    if (then) then();
}

// Objects a, b, c (and more) made in that order, each with a Player (registered in that order).
struct Trio {
    Scene scene;
    std::vector<GameObject*> objects;
    std::vector<Player*> players;
    explicit Trio(const std::vector<const char*>& labels = {"a", "b", "c"}) {
        for (const char* label : labels) {
            GameObject& o = scene.CreateObject(label);
            auto& p = o.AddComponent<Player>();
            p.label = label;
            objects.push_back(&o);
            players.push_back(&p);
        }
    }
    // One frame with one physics step in it, marked in the journal.
    void Frame(int n) {
        journal->push_back("frame " + std::to_string(n));
        scene.Frame(0.02f);
    }
};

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

// A Start that switches on something registered later starts it in the same pass, before the
// physics step; something registered earlier waits for the pass after the step. Components
// switched on and off again between frames, or enabled late, start when they are next ready.
TEST(SceneWalk, StartsSwitchedOnByAStartOrBetweenFramesComeWhenTheyAreReady) {
    struct Case {
        const char* name;
        std::function<void(Trio&)> play;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"a later object switched on by a Start",
         [](Trio& t) {
             t.objects[1]->SetActive(false);
             t.objects[2]->SetActive(false);
             t.players[0]->onStart = [&t] { t.objects[2]->SetActive(true); };
             t.Frame(1);
         },
         {"frame 1", "start a", "start c", "step a", "step c", "update a", "update c"}},
        {"an earlier object switched on by a Start",
         [](Trio& t) {
             for (GameObject* o : t.objects) o->SetActive(false);
             t.Frame(1);
             t.players[2]->onStart = [&t] { t.objects[0]->SetActive(true); };
             t.objects[2]->SetActive(true);
             t.Frame(2);
         },
         {"frame 1", "frame 2", "start c", "step c", "start a", "update a", "update c"}},
        {"an earlier component enabled by a Start, a later one made by it",
         [](Trio& t) {
             t.players[0]->SetEnabled(false);
             t.objects[1]->SetActive(false);
             t.objects[2]->SetActive(false);
             t.Frame(1);
             t.players[2]->onStart = [&t] {
                 t.players[0]->SetEnabled(true);
                 t.objects[0]->AddComponent<Player>().label = "new";
             };
             t.objects[2]->SetActive(true);
             t.Frame(2);
         },
         {"frame 1", "frame 2", "start c", "start new", "step c", "step new", "start a", "update a",
          "update c", "update new"}},
        {"switched on and off again between frames, then on for good",
         [](Trio& t) {
             t.objects[1]->SetActive(false);
             t.objects[2]->SetActive(false);
             t.Frame(1);
             t.objects[1]->SetActive(true);
             t.objects[1]->SetActive(false);
             t.Frame(2);
             t.objects[2]->SetActive(true);
             t.objects[1]->SetActive(true);
             t.Frame(3);
         },
         {"frame 1", "start a", "step a", "update a", "frame 2", "step a", "update a", "frame 3",
          "start b", "start c", "step a", "step b", "step c", "update a", "update b", "update c"}},
        {"enabled after a frame disabled, on a parent switched on later",
         [](Trio& t) {
             t.objects[2]->SetParent(t.objects[0]);
             t.objects[0]->SetActive(false);
             t.players[2]->SetEnabled(false);
             t.objects[1]->SetActive(false);
             t.Frame(1);
             t.players[2]->SetEnabled(true);
             t.Frame(2);
             t.objects[0]->SetActive(true);
             t.Frame(3);
         },
         {"frame 1", "frame 2", "frame 3", "start a", "start c", "step a", "step c", "update a",
          "update c"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        journal = &log;
        {
            Trio trio;
            c.play(trio);
        }
        EXPECT_EQ(log, c.expected) << c.name;
        journal = nullptr;
    }
}

// Routines tick in registration order: one started from a routine on a later component is
// ticked in the same walk, on an earlier component in the next frame, and the component
// ticking now is not ticked twice; a component whose routines all ended is ticked again once
// it starts a new one.
TEST(SceneWalk, RoutinesStartedFromRoutinesTickInRegistrationOrder) {
    std::vector<std::string> log;
    journal = &log;
    {
        Trio t;
        t.Frame(0);
        Player& a = *t.players[0];
        Player& b = *t.players[1];
        Player& c = *t.players[2];
        auto ticker = [](std::string label, int ticks) -> engine::Routine {
            for (int i = 0; i < ticks; ++i) {
                co_await engine::NextFrame{};
                journal->push_back("tick " + label);
            }
        };
        log.clear();
        b.StartCoroutine(Resumes("b", [&] {
            c.StartCoroutine(Resumes("c", nullptr));
            a.StartCoroutine(Resumes("a", [&] {
                b.StartCoroutine(
                    Resumes("b again", [&] { c.StartCoroutine(Resumes("c again", nullptr)); }));
            }));
        }));
        b.StartCoroutine(ticker("b", 3));
        for (int n = 1; n <= 4; ++n) {
            log.push_back("frame " + std::to_string(n));
            t.scene.Frame(0.0f);
        }
        std::erase_if(log, [](const std::string& line) { return line.starts_with("update"); });
        EXPECT_EQ(log,
                  (std::vector<std::string>{
                      "begin b", "frame 1", "resume b", "begin c", "begin a", "tick b", "resume c",
                      "frame 2", "resume a", "begin b again", "tick b", "resume b again",
                      "begin c again", "resume c again", "frame 3", "tick b", "frame 4"}));
    }
    journal = nullptr;
}

// What is destroyed leaves every list of the scene, wherever it stands in them (old objects and
// new ones, a lone component, a child made after its parent, one destroyed from another's
// OnDestroy); what stays keeps its order.
TEST(SceneWalk, DestroyedThingsLeaveTheSceneWhereverTheyStand) {
    struct Case {
        const char* name;
        std::function<void(Trio&)> destroy;
        std::vector<std::string> objectsLeft, updatesLeft;
    };
    const std::vector<Case> cases = {
        {"the oldest and the newest",
         [](Trio& t) {
             t.scene.Destroy(*t.objects[0]);
             t.scene.Destroy(*t.objects[4]);
         },
         {"b", "c", "d"},
         {"update b", "update c", "update d"}},
        {"an old component alone and a newer object",
         [](Trio& t) {
             t.scene.DestroyComponent(*t.players[1]);
             t.scene.Destroy(*t.objects[3]);
         },
         {"a", "b", "c", "e"},
         {"update a", "update c", "update e"}},
        {"a parent with a child made after it",
         [](Trio& t) {
             t.objects[4]->SetParent(t.objects[1]);
             t.scene.Destroy(*t.objects[1]);
         },
         {"a", "c", "d"},
         {"update a", "update c", "update d"}},
        {"an older one destroyed from a newer one's OnDestroy",
         [](Trio& t) {
             t.players[3]->onDestroy = [&t] { t.scene.Destroy(*t.objects[0]); };
             t.scene.Destroy(*t.objects[3]);
         },
         {"b", "c", "e"},
         {"update b", "update c", "update e"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        journal = &log;
        Trio t({"a", "b", "c", "d", "e"});
        t.scene.Frame(0.0f);
        c.destroy(t);
        t.scene.Frame(0.0f);  // destroyed at its end
        // New ones may take the memory of those destroyed: a list that kept an old one would
        // call a new one twice.
        for (int i = 0; i < 3; ++i)
            t.scene.CreateObject("new").AddComponent<Player>().label = "new";
        t.scene.Frame(0.0f);
        log.clear();
        t.scene.Frame(0.0f);
        std::vector<std::string> left;
        for (const auto& o : t.scene.Objects()) left.push_back(o->name);
        auto objectsLeft = c.objectsLeft, updatesLeft = c.updatesLeft;
        objectsLeft.insert(objectsLeft.end(), 3, "new");
        updatesLeft.insert(updatesLeft.end(), 3, "update new");
        EXPECT_EQ(left, objectsLeft) << c.name;
        EXPECT_EQ(log, updatesLeft) << c.name;
        journal = nullptr;
    }
}
