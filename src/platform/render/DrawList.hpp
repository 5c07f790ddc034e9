#pragma once

#include <cstdint>
#include <vector>

#include "platform/Scene.hpp"

namespace engine {

class Button;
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
    std::vector<const Button*> buttons;  // the button of each object active in the hierarchy

    /// Camera::main when it belongs to this scene and is active, else the first camera found.
    const Camera* MainCamera() const;

    /// Walks the whole scene graph.
    static DrawList Collect(const Scene& scene);
    /// Reads the sorting orders again and sorts anew when one changed: a list kept from a
    /// walk of the same hierarchy then holds what a fresh walk would.
    void RefreshOrder();
};

/// The draw list of a scene, walked again only when its hierarchy or activation changed
/// (Scene::HierarchyVersion); between walks only the sorting orders are read again. A walk
/// keeps what it found below every object with children, and takes it as it was for a subtree
/// whose version has not changed since: balls that come and go walk only the ball container.
class DrawListCache {
public:
    const DrawList& For(const Scene& scene);
    /// false walks the whole scene every frame (the way to measure what the cache saves).
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    long Walks() const { return walks_; }

private:
    /// What the last walk found below one object: ranges of its lists in hierarchy order.
    struct Span {
        const GameObject* object = nullptr;
        uint64_t version = 0;
        bool inCanvas = false;
        std::size_t world[2]{}, ui[2]{}, cameras[2]{}, buttons[2]{};
    };
    void Walk(const GameObject& object, bool inCanvas);
    const Span* Kept(const GameObject& object, bool inCanvas) const;
    void Reuse(const Span& kept);

    DrawList list_;                            // sorted: what a frame draws
    DrawList walked_, previous_;               // hierarchy order, this walk and the last
    std::vector<Span> spans_, previousSpans_;  // previousSpans_ sorted by object
    int sequence_ = 0;
    uint64_t version_ = 0;
    bool enabled_ = true;
    long walks_ = 0;
};

}  // namespace engine
