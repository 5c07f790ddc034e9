// Every control takes a thumb: at least 44 points wide and high in the 540x960 window the canvas
// is laid out for (88 canvas units of 1080x1920), and the main screen's controls never overlap,
// so a tap lands on the one under the finger.

#include <gtest/gtest.h>

#include "platform/ui/Button.hpp"
#include "platform/ui/ModalLayer.hpp"
#include "platform/ui/RectTransform.hpp"
#include "presentation/StatsView.hpp"
#include "support/BuiltGame.hpp"

namespace {

struct TouchTargets : ::testing::Test, testing_support::BuiltGame {};

constexpr float kThumb = 88;  // canvas units: 44 points at 540x960

std::string PathOf(const engine::GameObject& o) {
    std::string path = o.name;
    for (const engine::GameObject* p = o.Parent(); p; p = p->Parent())
        path.insert(0, "/").insert(0, p->name);
    return path;
}

bool InPopup(const engine::GameObject& o) {
    for (const engine::GameObject* p = &o; p; p = p->Parent())
        if (p->GetComponent<engine::ModalLayer>()) return true;
    return false;
}

}  // namespace

TEST_F(TouchTargets, EveryButtonIsAThumbWideAndTheMainScreensNeverOverlap) {
    Build();
    game.stats->Toggle();  // the panel's own buttons count too
    scene.RunFrames(1);
    std::vector<std::pair<const engine::GameObject*, engine::RectTransform::Rect>> main;
    for (const auto& object : scene.Objects()) {
        if (!object->GetComponent<engine::Button>()) continue;
        const auto* rect = object->GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << PathOf(*object);
        EXPECT_GE(rect->size.x, kThumb) << PathOf(*object);
        EXPECT_GE(rect->size.y, kThumb) << PathOf(*object);
        if (!InPopup(*object) && object->ActiveInHierarchy())
            main.emplace_back(object.get(), rect->WorldRect());
    }
    ASSERT_GT(main.size(), 20u);
    for (std::size_t i = 0; i < main.size(); ++i)
        for (std::size_t j = i + 1; j < main.size(); ++j) {
            const auto& a = main[i].second;
            const auto& b = main[j].second;
            const bool overlap = a.x < b.x + b.width && b.x < a.x + a.width &&
                                 a.y < b.y + b.height && b.y < a.y + a.height;
            EXPECT_FALSE(overlap) << PathOf(*main[i].first) << " and " << PathOf(*main[j].first);
        }
}
