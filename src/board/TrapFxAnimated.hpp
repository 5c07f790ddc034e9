#pragma once

#include "platform/GameObject.hpp"

/// The pop a trap shows when a ball hits it (a pooled effect).
class TrapFxAnimated : public engine::ComponentBase<TrapFxAnimated> {
public:
    const engine::Vec3 animScale{1.6f, 1.6f, 1.6f};
    const engine::Vec3 defaultScale{1, 1, 1};

    /// Plays the pop at `pos`, then gives the effect back to its pool.
    void ActiveFx(engine::Vec3 pos);
};
