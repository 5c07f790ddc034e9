// The renderer keeps its draw list between frames and walks the scene again only when the
// hierarchy or an activation changed: these tests catch a kept list that went stale, by
// comparing it after every kind of change with a fresh walk of the same scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Scene.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"

using namespace engine;

namespace {

// A text of the game's own kind is still drawn as a text.
struct LabelText : ComponentBase<LabelText, Text> {};

// Reduces the items to their components, so that two lists match when they draw the same
// components in the same order.
std::vector<const Component*> Order(const std::vector<DrawItem>& items) {
    std::vector<const Component*> order;
    order.reserve(items.size());
    for (const DrawItem& item : items) order.push_back(item.component);
    return order;
}

// Collect() walks the scene from scratch without the cache, which makes it the reference here. The
// text in `change` names the step that left the kept list stale.
void ExpectSameAsAFreshWalk(const DrawList& kept, const Scene& scene, const std::string& change) {
    const DrawList fresh = DrawList::Collect(scene);
    EXPECT_EQ(Order(kept.world), Order(fresh.world)) << change;
    EXPECT_EQ(Order(kept.ui), Order(fresh.ui)) << change;
    EXPECT_EQ(kept.cameras, fresh.cameras) << change;
    EXPECT_EQ(kept.buttons, fresh.buttons) << change;
}

// Members are initialised in the order written, so the scene must come first and each parent
// before its children.
struct Board {
    Scene scene;
    GameObject& camera = scene.CreateObject("Main Camera");
    GameObject& balls = scene.CreateObject("Balls");
    GameObject& ball = scene.CreateObject("Ball", &balls);
    GameObject& glow = scene.CreateObject("Glow", &ball);
    GameObject& canvas = scene.CreateObject("Canvas");
    GameObject& panel = scene.CreateObject("Panel", &canvas);
    GameObject& label = scene.CreateObject("Label", &panel);
    SpriteRenderer* glowShape;
    Image* panelImage;
    Text* labelText;

    Board() {
        camera.AddComponent<Camera>();
        ball.AddComponent<SpriteRenderer>();
        glowShape = &glow.AddComponent<SpriteRenderer>();
        canvas.AddComponent<Canvas>();
        panelImage = &panel.AddComponent<Image>();
        panel.AddComponent<Button>();
        // Held as a plain Text but added as the derived LabelText, so the lists are right only if
        // derived kinds are collected too.
        labelText = &label.AddComponent<LabelText>();
        glowShape->sortingOrder = 2;
    }
};

}  // namespace

// All changes run on one scene and add up, so their order matters: glowShape, for example, may
// only be used before the entry that destroys its object.
TEST(DrawList, AKeptListIsWhatAFreshWalkFindsAfterEveryKindOfChange) {
    Board b;
    DrawListCache cache;
    ExpectSameAsAFreshWalk(cache.For(b.scene), b.scene, "first frame");
    // Nothing changed since the first call, so this reads the kept list. The button on the panel
    // is listed apart and does not add to the two.
    ASSERT_EQ(cache.For(b.scene).ui.size(), 2u) << "the panel and its label";

    // Entries beginning with "and" undo the one before. The clone is added while its parent is
    // off, so it can only show up once the parent is on again.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a ball switched off", [&] { b.ball.SetActive(false); }},
        {"and on again", [&] { b.ball.SetActive(true); }},
        {"a parent switched off", [&] { b.balls.SetActive(false); }},
        {"a clone added", [&] { b.scene.Instantiate(b.ball, &b.balls); }},
        {"the parent on again", [&] { b.balls.SetActive(true); }},
        {"a shape disabled", [&] { b.glowShape->SetEnabled(false); }},
        {"and enabled", [&] { b.glowShape->SetEnabled(true); }},
        {"a sorting order changed", [&] { b.glowShape->sortingOrder = -1; }},
        {"a text in front of the panel", [&] { b.labelText->sortingOrder = -5; }},
        {"a sorting order changed while balls come and go",
         [&] {
             // Changes a sorting order and the hierarchy between two calls, so the cache has to
             // take in both at once.
             b.glowShape->sortingOrder = 7;
             b.scene.Instantiate(b.ball, &b.balls);
         }},
        {"a label moved out of the canvas", [&] { b.label.SetParent(nullptr); }},
        {"and back in", [&] { b.label.SetParent(&b.panel); }},
        {"a component added", [&] { b.ball.AddComponent<Image>(); }},
        {"a component destroyed", [&] { b.scene.DestroyComponent(*b.panelImage); }},
        {"a canvas added to a world object", [&] { b.balls.AddComponent<Canvas>(); }},
        {"a button added", [&] { b.glow.AddComponent<Button>(); }},
        {"an object made", [&] { b.scene.CreateObject("Late").AddComponent<Text>(); }},
        {"an object destroyed", [&] { b.scene.Destroy(b.glow); }},
        {"the frame that deletes it", [&] { b.scene.RunFrames(1); }},
        {"a camera disabled", [&] { b.camera.GetComponent<Camera>()->SetEnabled(false); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        // Asking the cache after each change makes the previous state the one it has kept, so a
        // missed change shows up under its own name.
        ExpectSameAsAFreshWalk(cache.For(b.scene), b.scene, name);
    }
}

TEST(DrawList, AQuietSceneIsNotWalkedAgainAndEachSceneHasItsOwnVersions) {
    Board b;
    DrawListCache cache;
    cache.For(b.scene);
    b.scene.RunFrames(3);
    // Positions are not part of the list's order, so a kept list stays valid when an object moves.
    b.ball.localPosition = {1, 2, 0};  // moving draws elsewhere but walks nothing
    cache.For(b.scene);
    cache.For(b.scene);
    // Three calls with frames and a move between them have cost a single walk, the first.
    EXPECT_EQ(cache.Walks(), 1);

    // Both scenes are built by the same calls, so a cache that compared nothing but counts of
    // changes could take one for the other.
    Board other;  // another scene is never mistaken for the one kept
    const DrawList& list = cache.For(other.scene);
    EXPECT_EQ(cache.Walks(), 2);
    ASSERT_EQ(list.world.size(), 2u);
    // Comparing addresses shows that the list belongs to the second scene, as a ball from the
    // first would look just the same. The ball comes before its glow, whose sorting order is 2.
    EXPECT_EQ(&list.world[0].component->gameObject(), &other.ball);

    // This scene was walked just now and has not changed, so an enabled cache would have kept the
    // count at 2.
    cache.SetEnabled(false);
    cache.For(other.scene);
    EXPECT_EQ(cache.Walks(), 3) << "switched off, every frame walks";
}
