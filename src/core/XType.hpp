#pragma once

#include <cstdint>

/// Risk level: decides the slot multipliers, the ball colour and the recorded-drop table.
enum class XType : int32_t { low = 0, mid = 1, high = 2 };

/// Ball colours; a risk level n gives colour n, gold marks golden balls.
enum class BallColor : int32_t { green = 0, yellow = 1, red = 2, gold = 3 };
