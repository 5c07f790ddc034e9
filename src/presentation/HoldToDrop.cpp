/*
 * Turns a held button into repeated presses; with the defaults the first comes about 0.35 + 0.15 =
 * 0.5 s in.
 */
#include "presentation/HoldToDrop.hpp"

#include "platform/Scene.hpp"

void HoldToDrop::Update() {
    if (!drop || !held || !held()) {
        heldFor_ = sinceDrop_ = 0;
        return;
    }
    const float dt = scene().Clock().deltaTime;
    heldFor_ += dt;
    if (heldFor_ < delay) return;
    sinceDrop_ += dt;
    if (sinceDrop_ < interval) return;
    sinceDrop_ = 0;
    drop->Press();
}
