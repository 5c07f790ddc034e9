/*
 * Two layers are opened and closed through static ModalLayer calls, which are given no scene and
 * find the open layers by themselves.
 */
#include <gtest/gtest.h>

#include "platform/Scene.hpp"
#include "platform/ui/ModalLayer.hpp"

using engine::ModalLayer;

// Escape and keys go to the popup shown last; a hidden popup gives them back.
TEST(ModalLayer, TopLayerTakesEscapeAndKeysFirst) {
    engine::Scene scene;
    auto& first = scene.CreateObject("Settings");
    auto& firstLayer = first.AddComponent<ModalLayer>();
    auto& second = scene.CreateObject("Privacy");
    auto& secondLayer = second.AddComponent<ModalLayer>();
    int closedFirst = 0, pressed = 0;
    // This handler hides its object itself, while the second layer gets no onClose, so both ways
    // of closing are covered.
    firstLayer.onClose = [&] {
        ++closedFirst;
        first.SetActive(false);
    };
    secondLayer.keys[13] = [&] { ++pressed; };
    first.SetActive(false);
    second.SetActive(false);
    scene.RunFrames(1);
    EXPECT_EQ(ModalLayer::Top(), nullptr);
    EXPECT_FALSE(ModalLayer::HandleKey(' '));
    EXPECT_FALSE(ModalLayer::CloseTop());

    // The order of these two calls matters: the object activated last is the one expected on top.
    first.SetActive(true);
    second.SetActive(true);
    EXPECT_EQ(ModalLayer::Top(), &secondLayer);
    EXPECT_TRUE(ModalLayer::HandleKey(13));
    EXPECT_EQ(pressed, 1);
    // Space has no entry in keys, yet it counts as handled while a layer is open; with none open
    // it gave false above.
    EXPECT_TRUE(ModalLayer::HandleKey(' ')) << "game keys stay away from an open popup";

    EXPECT_TRUE(ModalLayer::CloseTop());  // no handler: hidden
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_EQ(ModalLayer::Top(), &firstLayer);
    EXPECT_TRUE(ModalLayer::CloseTop());
    EXPECT_EQ(closedFirst, 1);
    EXPECT_EQ(ModalLayer::OpenCount(), 0);
    EXPECT_FALSE(ModalLayer::CloseTop()) << "nothing left: Escape may quit";
}
