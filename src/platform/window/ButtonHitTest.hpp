#pragma once

#include "platform/Math.hpp"
#include "platform/Scene.hpp"

namespace engine {

class Button;

/// Finds the button a press at a canvas point lands on. A button's rect is its object's
/// RectTransform rect; its place in the drawing order is that of its graphic (the target
/// graphic, else its own Image), and the topmost one drawn wins. Only buttons that are
/// interactable, enabled and active take presses; an Image marked raycastTarget drawn over a
/// button shields it (popup panels).
class ButtonHitTest {
public:
    /// The button under `canvasPoint` (canvas units, y up), or null.
    static Button* TopmostAt(const Scene& scene, Vec2 canvasPoint);
};

}  // namespace engine
