/*
 * Runs small scenes through whole frames and checks what components, routines, physics steps and
 * tweens did, and at what game time. Most tests build objects, advance the scene with Frame,
 * RunFrames or RunFor, then read counters or positions; one calls the tweens' Advance directly.
 * Probe components record the calls they receive. Where an event can only land on a frame
 * boundary, the time checks allow one frame of lateness.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/BetterWaitForSeconds.hpp"
#include "platform/Scene.hpp"
#include "platform/Tween.hpp"

using engine::GameObject;
using engine::Scene;

namespace {

// Counts the lifecycle calls it receives, so that a test can tell a call made twice from one made
// once.
struct Counter : engine::ComponentBase<Counter> {
    int awakes = 0, enables = 0, starts = 0, updates = 0, fixedSteps = 0, disables = 0,
        destroys = 0;
    // Points to a counter owned by the test, which can still be read after the component itself is
    // gone.
    int* destroyedFlag = nullptr;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedSteps; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override {
        ++destroys;
        if (destroyedFlag) ++*destroyedFlag;
    }
};

struct Waiter : engine::ComponentBase<Waiter> {
    // Stays at -1 until the wait is over, so a negative value means the routine has not resumed.
    double resumedAt = -1;
    engine::Routine WaitTwoSeconds() {
        co_await Controllers::BetterWaitForSeconds::Wait(2.0f);
        resumedAt = scene().Time();
    }
    // The wait is counted from the first frame, when Start runs, not from AddComponent.
    void Start() override { StartCoroutine(WaitTwoSeconds()); }
};

}  // namespace

TEST(SceneLoop, DrivesUpdatesFixedStepsRoutinesTweensAndDestroysOnGameTime) {
    Scene scene;
    GameObject& object = scene.CreateObject("Thing");
    auto& counter = object.AddComponent<Counter>();
    auto& waiter = object.AddComponent<Waiter>();
    // The object is already active, so Awake and OnEnable have run by the time AddComponent
    // returns.
    EXPECT_EQ(counter.awakes, 1);
    EXPECT_EQ(counter.enables, 1);
    EXPECT_EQ(counter.starts, 0);  // Start waits for the first frame

    bool tweenDone = false;
    double tweenDoneAt = -1;
    scene.Tweens().Move(object, {3, 0, 0}, 1.5f)->OnComplete([&] {
        tweenDone = true;
        tweenDoneAt = scene.Time();
    });

    scene.RunFor(1.0f);  // 60 frames of 1/60 s
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(counter.updates, 60);
    EXPECT_EQ(counter.fixedSteps, 50);  // 50 Hz physics, whatever the frame rate
    // One second of a 1.5 s move to x = 3 gives 3 * 1 / 1.5 = 2. A frame moves it by about 0.033,
    // so the tolerance covers one frame either way.
    EXPECT_NEAR(object.Position().x, 2.0f, 0.05f);
    EXPECT_LT(waiter.resumedAt, 0);

    // Paused: frames run, game time and everything on it stand still.
    scene.SetPaused(true);
    scene.RunFor(5.0f);
    EXPECT_DOUBLE_EQ(scene.Time(), scene.Clock().time);
    // Still one second, although five seconds of frames were run while paused.
    EXPECT_NEAR(scene.Time(), 1.0, 1e-6);
    EXPECT_EQ(counter.fixedSteps, 50);
    EXPECT_FALSE(tweenDone);
    EXPECT_LT(waiter.resumedAt, 0);
    scene.SetPaused(false);

    // Takes game time to about 2.5 s, past both the tween's end at 1.5 and the routine's at 2.0.
    // Had the pause counted, both would be stamped far later.
    scene.RunFor(1.5f);
    EXPECT_TRUE(tweenDone);
    EXPECT_NEAR(tweenDoneAt, 1.5, 1.0 / 60 + 1e-6);
    EXPECT_FLOAT_EQ(object.Position().x, 3.0f);
    EXPECT_NEAR(waiter.resumedAt, 2.0, 1.0 / 60 + 1e-6);
    EXPECT_EQ(waiter.RunningRoutineCount(), 0);

    // Destroy is deferred to the end of the frame step.
    GameObject& parent = scene.CreateObject("Parent");
    GameObject& child = scene.CreateObject("Child", &parent);
    int destroyed = 0;
    // The component dies with the child, so its OnDestroy has to be counted outside it.
    child.AddComponent<Counter>().destroyedFlag = &destroyed;
    struct DestroyInUpdate : engine::ComponentBase<DestroyInUpdate> {
        GameObject* victim = nullptr;
        int childCountSeen = -1;
        void Update() override {
            if (!victim) return;
            scene().Destroy(*victim);
            // Read straight after the Destroy call, to show that the child is still attached while
            // the frame goes on.
            childCountSeen = victim->Parent()->ChildCount();
            // Clearing the pointer keeps a later Update from touching the child once it is gone.
            victim = nullptr;
        }
    };
    auto& killer = scene.CreateObject("Killer").AddComponent<DestroyInUpdate>();
    killer.victim = &child;
    scene.RunFrames(1);
    EXPECT_EQ(killer.childCountSeen, 1);  // still there during the frame
    EXPECT_EQ(parent.ChildCount(), 0);    // gone after it
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene.FindObject("Child"), nullptr);
}

TEST(SceneLoop, SlowFramesCatchUpWithACap) {
    engine::LoopSettings settings;
    settings.maxStepsPerFrame = 4;
    Scene scene(settings);
    auto& counter = scene.CreateObject("Thing").AddComponent<Counter>();
    // 0.1 s at 0.02 s a step makes the five.
    scene.Frame(0.1f);  // five steps due, four allowed
    EXPECT_EQ(counter.fixedSteps, 4);
    // Adds no time of its own, so a further step here could only come from the fifth one left
    // over.
    scene.Frame(0.0f);  // the backlog was dropped, not carried
    EXPECT_EQ(counter.fixedSteps, 4);
}

TEST(SceneObjects, ActivationRunsLifecycleOnTheWholeSubtree) {
    Scene scene;
    GameObject& root = scene.CreateObject("Root");
    // Switched off before the child exists, so the component is added under an inactive parent.
    root.SetActive(false);
    GameObject& child = scene.CreateObject("Child", &root);
    auto& counter = child.AddComponent<Counter>();
    EXPECT_EQ(counter.awakes, 0);  // Awake waits until the object is first active
    root.SetActive(true);
    EXPECT_EQ(counter.awakes, 1);
    EXPECT_EQ(counter.enables, 1);
    root.SetActive(false);
    EXPECT_EQ(counter.disables, 1);
    // The child's own flag stays on while the parent's hides it; that is why switching the root
    // back on is enough to revive it.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(scene.FindFirstActive<Counter>(), nullptr);
    root.SetActive(true);
    // Awake runs once in a component's life, while OnEnable runs again on each activation.
    EXPECT_EQ(counter.awakes, 1);
    EXPECT_EQ(counter.enables, 2);
    EXPECT_EQ(scene.FindFirstActive<Counter>(), &counter);
}

TEST(SceneObjects, DeactivationStopsOnlyThatObjectsRoutines) {
    Scene scene;
    auto& a = scene.CreateObject("A").AddComponent<Waiter>();
    auto& b = scene.CreateObject("B").AddComponent<Waiter>();
    // Start has to run first: it is what launches the routine in both objects.
    scene.RunFrames(1);
    EXPECT_EQ(a.RunningRoutineCount(), 1);
    a.gameObject().SetActive(false);
    EXPECT_EQ(a.RunningRoutineCount(), 0);
    // Well past the two-second wait, so a routine that had merely been left running would have
    // resumed by now.
    scene.RunFor(3.0f);
    EXPECT_LT(a.resumedAt, 0);
    EXPECT_GT(b.resumedAt, 0);
}

TEST(SceneObjects, CloneCopiesSubtreeAndRemapsInnerReferences) {
    // Holds one pointer into the cloned subtree and one out of it. Both go through RemapRef, which
    // redirects an object found in the clone map and leaves others as they are.
    struct Holder : engine::ComponentBase<Holder> {
        GameObject* glow = nullptr;
        GameObject* outside = nullptr;
        int value = 0;
        void RemapReferences(const engine::CloneMap& map) override {
            engine::RemapRef(glow, map);
            engine::RemapRef(outside, map);
        }
    };
    Scene scene;
    GameObject& other = scene.CreateObject("Other");
    GameObject& templ = scene.CreateObject("Ball");
    templ.tag = "Ball";
    templ.localScale = {2, 2, 1};
    GameObject& glow = scene.CreateObject("Glow", &templ);
    glow.SetActive(false);
    auto& holder = templ.AddComponent<Holder>();
    holder.glow = &glow;
    holder.outside = &other;
    holder.value = 7;

    GameObject& container = scene.CreateObject("Container");
    GameObject& copy = scene.Instantiate(templ, &container);
    auto* copied = copy.GetComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->value, 7);
    EXPECT_EQ(copy.tag, "Ball");
    EXPECT_EQ(copy.Parent(), &container);
    EXPECT_EQ(copy.localScale, (engine::Vec3{2, 2, 1}));
    ASSERT_EQ(copy.ChildCount(), 1);
    EXPECT_EQ(copied->glow, copy.Child(0));  // points into the copy
    EXPECT_FALSE(copied->glow->ActiveSelf());
    EXPECT_EQ(copied->outside, &other);  // outside references stay
}

TEST(SceneObjects, WorldPositionFollowsParentScaleAndPosition) {
    Scene scene;
    GameObject& parent = scene.CreateObject("P");
    parent.localPosition = {1, 2, 0};
    parent.localScale = {2, 2, 1};
    GameObject& child = scene.CreateObject("C", &parent);
    child.localPosition = {1, 1, 0};
    // Local position is scaled by the parent, then shifted: x = 1 + 2 * 1 = 3, y = 2 + 2 * 1 = 4.
    EXPECT_EQ(child.Position(), (engine::Vec3{3, 4, 0}));
    child.SetPosition({5, 6, 0});
    // The inverse, shift undone before scale: x = (5 - 1) / 2 = 2, y = (6 - 2) / 2 = 2.
    EXPECT_EQ(child.localPosition, (engine::Vec3{2, 2, 0}));
    GameObject& other = scene.CreateObject("O");
    child.SetParent(&other);  // keeps the world position
    EXPECT_EQ(child.Position(), (engine::Vec3{5, 6, 0}));
}

TEST(Tweens, ChainedTweenStartsFromWhereThingsAreAndKillStops) {
    Scene scene;
    GameObject& object = scene.CreateObject("T");
    object.localScale = {1, 1, 1};
    std::vector<float> seen;
    scene.Tweens().Scale(object, {0.5f, 0.5f, 0.5f}, 0.15f)->OnComplete([&] {
        seen.push_back(object.localScale.x);
        // Started from inside a completion callback, when the scale has just reached 0.5. The two
        // durations add up to 0.2 s, so the half second below leaves time for both.
        scene.Tweens().Scale(object, {1, 1, 1}, 0.05f)->OnComplete([&] {
            seen.push_back(object.localScale.x);
        });
    });
    scene.RunFor(0.5f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0], 0.5f);
    EXPECT_FLOAT_EQ(seen[1], 1.0f);

    auto tween =
        scene.Tweens().Float([] { return 0.0f; }, [&](float v) { seen.push_back(v); }, 1.0f, 1.0f);
    scene.RunFrames(2);
    tween->Kill();
    // Counted after the kill, so that the next second of frames would reveal a single further
    // setter call.
    const size_t n = seen.size();
    scene.RunFor(1.0f);
    EXPECT_EQ(seen.size(), n);
    EXPECT_FALSE(tween->IsActive());
}

TEST(Tweens, PhysicsStepTweensAdvanceOnFixedSteps) {
    Scene scene;
    float value = 0;
    bool done = false;
    scene.Tweens()
        .Float([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.2f)
        ->SetUpdate(engine::TweenUpdate::Physics)
        .OnComplete([&] { done = true; });
    scene.Frame(0.1f);  // five physics steps of 0.02 s
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    scene.Frame(0.1f);  // ten steps: over on the last, although ten float steps fall an ulp short
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(done);
}

TEST(Tweens, DestroyedTargetKillsItsTweens) {
    Scene scene;
    GameObject& object = scene.CreateObject("T");
    bool completed = false;
    scene.Tweens().Move(object, {1, 0, 0}, 0.5f)->OnComplete([&] { completed = true; });
    // Destroyed before a frame has run: the tween must go without calling its completion, which
    // would report a move that never happened.
    scene.Destroy(object);
    scene.RunFor(1.0f);
    EXPECT_FALSE(completed);
    EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
}

TEST(Tweens, ObjectTweensMoveOnlyWhatTheyNameAndKillCompleteJumpsToTheEnd) {
    Scene scene;
    GameObject& parent = scene.CreateObject("P");
    parent.localPosition = {10, 0, 0};
    parent.localScale = {2, 2, 2};
    GameObject& child = scene.CreateObject("C");
    // Passing false attaches without keeping the world position; the local position is set just
    // below.
    child.SetParent(&parent, false);
    child.localPosition = {1, 4, 3};
    scene.Tweens().LocalMoveY(child, 2.0f, 1.0f);
    scene.RunFor(0.5f);
    EXPECT_FLOAT_EQ(child.localPosition.x, 1.0f);
    EXPECT_NEAR(child.localPosition.y, 3.0f, 0.05f);  // halfway from 4 to 2
    EXPECT_FLOAT_EQ(child.localPosition.z, 3.0f);
    // 1.1 s in total, past the end of the tween, so y must be exactly 2 and not merely close.
    scene.RunFor(0.6f);
    EXPECT_EQ(child.localPosition.y, 2.0f);

    // Killed with completion before its first step: starts from where things are, ends there.
    auto move = scene.Tweens().Move(child, {20, 8, 6}, 1.0f);
    auto grow = scene.Tweens().Scale(child, {3, 3, 3}, 1.0f);
    bool done = false;
    move->OnComplete([&] { done = true; });
    move->Kill(true);
    grow->Kill(true);
    EXPECT_TRUE(done);
    EXPECT_EQ(child.Position(), (engine::Vec3{20, 8, 6}));
    EXPECT_EQ(child.localScale, (engine::Vec3{3, 3, 3}));
    EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
}

TEST(Tweens, KillingAllFromACallbackStopsTheOthersAndKeepsWhatItStartsForTheNextAdvance) {
    Scene scene;
    std::vector<std::string> ran;
    float value = 0;
    // With a duration of zero it completes on the first Advance, ahead of the second tween, which
    // was made later.
    scene.Tweens().Float([] { return 0.0f; }, [&](float) {}, 1.0f, 0.0f)->OnComplete([&] {
        ran.push_back("first");
        scene.Tweens().KillAll();
        scene.Tweens().Float([] { return 0.0f; }, [&](float v) { value = v; }, 1.0f, 0.0f);
    });
    scene.Tweens().Float([] { return 0.0f; }, [&](float) { ran.push_back("second"); }, 1.0f, 1.0f);
    scene.Tweens().Advance(0.1f, engine::TweenUpdate::Frame);
    // The second tween's setter would have logged its name, so it was killed within the same walk,
    // before its turn.
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_EQ(value, 0.0f);
    // The one left is the tween the callback made after KillAll; it has not yet been stepped, so
    // value is still 0.
    EXPECT_EQ(scene.Tweens().ActiveCount(), 1);
    scene.Tweens().Advance(0.1f, engine::TweenUpdate::Frame);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(scene.Tweens().ActiveCount(), 0);
}
