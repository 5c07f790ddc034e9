#pragma once

#include "platform/physics/PhysicsTypes.hpp"

/// Where a ball began to fall and when: its start as the physics placed it, and the number of
/// physics steps taken before its first. A ball's fall depends on nothing else, so a drop (and
/// an extra ball of a multiplier line, after its parent's fall up to the line) can be played
/// again exactly from these.
struct DropStart {
    engine::Vec2f at;
    long step = -1;
};
