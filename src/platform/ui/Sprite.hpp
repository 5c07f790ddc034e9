#pragma once

#include <string>

#include "platform/Math.hpp"

namespace engine {

/// How a sprite is drawn: the game's art is made of primitives, so a sprite is a style.
enum class SpriteShape { RoundedRect, Circle, Ring, Pill, Diamond };

/// A named look (button face, slot body, icon plate). Defined in assets/ui, never in code.
struct Sprite {
    std::string name;
    SpriteShape shape = SpriteShape::RoundedRect;
    Color fill{1, 1, 1, 1};
    Color border{0, 0, 0, 0};
    float borderWidth = 0;   // canvas units
    float cornerRadius = 0;  // fraction of the shorter side (0..0.5)
    std::string icon;        // optional glyph drawn on top ("lock", ...)
    Color iconColor{1, 1, 1, 1};
    float iconSize = 0.6f;  // glyph size as a fraction of the shorter side
    Vec2 iconOffset{0, 0};  // glyph centre from the sprite's centre, as fractions of its
                            // width and height (x right, y up): a corner badge keeps a
                            // button's label clear
};

}  // namespace engine
