#pragma once

#include <vector>

#include "platform/Scene.hpp"

namespace engine {

class Camera;

enum class DrawKind { Shape, Image, Text };

/// One thing to draw: a SpriteRenderer (Shape), an Image or a Text.
struct DrawItem {
    DrawKind kind = DrawKind::Shape;
    const Component* component = nullptr;
    int sortingOrder = 0;
    int sequence = 0;  // place in the scene's hierarchy order
};

/// What a frame draws, in order: world items (through the camera), then user-interface items
/// (under a Canvas). Each list is sorted by sorting order, then hierarchy order (parents before
/// children, siblings in order). Only enabled components on objects active in the hierarchy.
struct DrawList {
    std::vector<DrawItem> world;
    std::vector<DrawItem> ui;
    std::vector<const Camera*> cameras;  // enabled cameras on active objects, in hierarchy order

    /// Camera::main when it belongs to this scene and is active, else the first camera found.
    const Camera* MainCamera() const;

    static DrawList Collect(const Scene& scene);
};

}  // namespace engine
