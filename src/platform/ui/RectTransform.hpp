#pragma once

#include "platform/GameObject.hpp"

namespace engine {

/// Size and anchors of a user-interface element on the 1080x1920 canvas (y up, origin at the
/// bottom left, like the anchors). The object's position is the centre of its rectangle.
class RectTransform : public ComponentBase<RectTransform> {
public:
    Vec2 size{100, 100};
    /// Anchors as fractions of the parent rectangle; when they differ the element stretches.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};

    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;  // x, y: lower-left corner
    };
    /// The element's rectangle in canvas units.
    Rect WorldRect() const;
    /// Re-fits a stretched element to its anchors within its parent (or the canvas).
    void ApplyAnchors();
    static Rect CanvasRect();
};

}  // namespace engine
