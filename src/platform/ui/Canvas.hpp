#pragma once

#include "platform/GameObject.hpp"

namespace engine {

/// Marks a subtree as user interface: positions below it are canvas units (1080x1920, y up,
/// origin bottom left) and an object's position is the centre of its RectTransform rect.
/// Everything else is world space, drawn through Camera::main.
class Canvas : public ComponentBase<Canvas> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::Canvas;
    /// Whether `object` lies in a Canvas subtree (the Canvas object itself included).
    static bool Contains(const GameObject& object) {
        for (const GameObject* o = &object; o; o = o->Parent())
            if (o->GetComponent<Canvas>()) return true;
        return false;
    }
};

}  // namespace engine
