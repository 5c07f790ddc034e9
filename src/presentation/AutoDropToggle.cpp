#include "presentation/AutoDropToggle.hpp"

#include "platform/Scene.hpp"

void AutoDropToggle::SetOn(bool on) {
    if (on && canPay && !canPay()) on = false;
    on_ = on;
    elapsed_ = interval;  // the first drop comes at once
    if (face) face->sprite = on ? onLook : offLook;
}

void AutoDropToggle::Update() {
    if (!on_ || !drop) return;
    if (canPay && !canPay()) {
        SetOn(false);  // an empty wallet ends the run instead of opening the coin offer
        return;
    }
    if (blocked && blocked()) return;
    elapsed_ += scene().Clock().deltaTime;
    if (elapsed_ < interval) return;
    elapsed_ = 0;
    drop->Press();
}
