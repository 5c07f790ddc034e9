#pragma once

#include "platform/GameObject.hpp"

/// Places a world object under a user-interface element, once, when created.
class SnapView : public engine::ComponentBase<SnapView> {
public:
    engine::GameObject* snapTransform = nullptr;
    void Awake() override;
};
