#pragma once

#include <algorithm>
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

    /// The largest box centred in a face of `size` that lies inside its border and clear of
    /// its rounded corners: where a label drawn on the face keeps to.
    Vec2 LabelArea(Vec2 size) const {
        const float shortSide = std::min(size.x, size.y);
        const float edge = border.a > 0 ? borderWidth : 0;
        // A box whose corners sit on a corner's arc, at 45 degrees: 1 - 1/sqrt(2) of the radius
        // in from each side.
        constexpr float kArcInset = 0.2929f;
        float radius = 0;
        switch (shape) {
            case SpriteShape::RoundedRect:
                radius = std::clamp(cornerRadius, 0.0f, 0.5f) * shortSide;
                break;
            case SpriteShape::Pill: radius = shortSide / 2; break;
            case SpriteShape::Circle:
            case SpriteShape::Ring:
                return {shortSide * 0.7071f - 2 * edge, shortSide * 0.7071f - 2 * edge};
            case SpriteShape::Diamond: return {size.x / 2 - 2 * edge, size.y / 2 - 2 * edge};
        }
        const float inset = edge + kArcInset * std::max(radius - edge, 0.0f);
        return {std::max(size.x - 2 * inset, 0.0f), std::max(size.y - 2 * inset, 0.0f)};
    }
};

}  // namespace engine
