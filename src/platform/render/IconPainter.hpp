#pragma once

#include <string_view>

#include "platform/Math.hpp"
#include "platform/render/GeometryBatch.hpp"

namespace engine {

/// Icon glyphs drawn from primitives, in output pixels: "lock", "close", "plus", "play";
/// any other name is a round token (inline text icons such as gems use it for now).
class IconPainter {
public:
    /// Draws icon `name` centred at `centre`, fitting a square of `size` pixels.
    static void Draw(GeometryBatch& batch, std::string_view name, Vec2 centre, float size,
                     const Color& color);
    /// The round token used for inline text icons.
    static void DrawToken(GeometryBatch& batch, Vec2 centre, float size, const Color& color);
};

}  // namespace engine
