#pragma once

#include <functional>

#include "platform/GameObject.hpp"

/// A banner that stays on screen for as long as saves fail (a full disk, a file another program
/// holds): progress made meanwhile is not kept, and the player is told so every moment, not once.
/// It goes at the first save that succeeds again.
class UnsavedNotice : public engine::ComponentBase<UnsavedNotice> {
public:
    engine::GameObject* banner = nullptr;  ///< shown while saves fail; not this component's object
    std::function<bool()> savesFailing;

    bool Shown() const { return banner && banner->ActiveSelf(); }
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override { engine::RemapRef(banner, map); }
};
