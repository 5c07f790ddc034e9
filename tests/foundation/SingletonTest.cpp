/*
 * Checks how a service type derived from Singleton finds, makes and discards its instance. The
 * tests drive it through a real scene: components are added to objects, Instance() is asked for
 * the current one, and LogCapture shows which lines that produced. State kept per type outlives a
 * test's scene, so results hold only while no two tests share a service type.
 */
#include <gtest/gtest.h>

#include "foundation/Singleton.hpp"
#include "support/LogCapture.hpp"

using engine::LogLevel;
using testing_support::LogCapture;

namespace Services {
// Each test uses its own service type: the per-type state lives for the whole process.
struct Lonely : Misc::Singleton<Lonely> {
    int inits = 0;
    void Init() override { ++inits; }
};
struct Twin : Misc::Singleton<Twin> {
    int id = 0;
};
struct Hidden : Misc::Singleton<Hidden> {};
struct Reborn : Misc::Singleton<Reborn> {
    // Static, because the count must outlive the first component, which is destroyed before the
    // test reads it again.
    static inline int inits = 0;
    void Init() override { ++inits; }
};
struct Other : Misc::Singleton<Other> {};
}  // namespace Services

TEST(Singleton, MissingServiceGetsOneTemporaryInstanceWithOneWarning) {
    engine::Scene scene;
    LogCapture log;
    auto* first = Services::Lonely::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "No instance of Services::Lonely, a temporary one is created."),
              1);
    EXPECT_EQ(first->gameObject().name, "Temp Instance of Services::Lonely");
    EXPECT_TRUE(Services::Lonely::IsTemporaryInstance);
    EXPECT_FALSE(Services::Other::IsTemporaryInstance);  // state is per service type
    EXPECT_EQ(Services::Lonely::Instance(), first);
    // The total covers both Instance() calls, so the second one must return the stored instance
    // without a line of any level.
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(first->inits, 1);
}

TEST(Singleton, SecondInstanceRemovesItsComponentAndKeepsItsObject) {
    engine::Scene scene;
    LogCapture log;
    auto& a = scene.CreateObject("A").AddComponent<Services::Twin>();
    a.id = 1;
    engine::GameObject& bObject = scene.CreateObject("B");
    // The returned reference is dropped on purpose: the component removes itself as a duplicate,
    // so there is nothing to hold on to.
    bObject.AddComponent<Services::Twin>();
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Another instance of Services::Twin is already exist! Destroying self..."),
              1);
    // Asked before any frame has run, so the duplicate must already be gone from its object here;
    // the frame below then shows that the object itself stays.
    EXPECT_EQ(bObject.GetComponent<Services::Twin>(), nullptr);
    EXPECT_EQ(Services::Twin::Instance(), &a);
    scene.RunFrames(1);
    EXPECT_EQ(scene.FindObject("B"), &bObject);
}

TEST(Singleton, InactiveInstanceIsNotFound) {
    engine::Scene scene;
    engine::GameObject& holder = scene.CreateObject("Holder");
    holder.SetActive(false);
    auto& inactive = holder.AddComponent<Services::Hidden>();
    LogCapture log;
    EXPECT_NE(Services::Hidden::Instance(), &inactive);
    EXPECT_TRUE(log.Contains("No instance of Services::Hidden"));
}

TEST(Singleton, DestroyedInstanceIsLookedUpAgainWithoutSecondInit) {
    engine::Scene scene;
    auto& first = scene.CreateObject("First").AddComponent<Services::Reborn>();
    EXPECT_EQ(Services::Reborn::Instance(), &first);
    EXPECT_EQ(Services::Reborn::inits, 1);
    scene.Destroy(first.gameObject());
    // A frame passes before the second component is added, so it comes as a successor and not as a
    // duplicate of the first.
    scene.RunFrames(1);
    auto& second = scene.CreateObject("Second").AddComponent<Services::Reborn>();
    EXPECT_EQ(Services::Reborn::Instance(), &second);
    EXPECT_EQ(Services::Reborn::inits, 1);
}
