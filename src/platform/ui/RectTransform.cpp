/*
 * Turns an element's centre, size and scale into a rectangle, and anchors back into size and
 * centre. ApplyAnchors reads the parent's current rectangle, so parents must be fitted before
 * their children.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/ui/Screen.hpp"

namespace engine {

RectTransform::Rect RectTransform::CanvasRect() {
    return {0, 0, static_cast<float>(Screen::kCanvasWidth),
            static_cast<float>(Screen::kCanvasHeight)};
}

RectTransform::Rect RectTransform::WorldRect() const {
    const Vec3 c = gameObject().Position();
    const Vec3 s = gameObject().LossyScale();
    const float w = size.x * s.x, h = size.y * s.y;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

void RectTransform::ApplyAnchors() {
    Rect parent = CanvasRect();
    if (GameObject* p = gameObject().Parent())
        if (auto* pr = p->GetComponent<RectTransform>()) parent = pr->WorldRect();
    // On the bare canvas, anchors 0.25 and 0.75 give edges 270 and 810: width 540, centre 540.
    const float x0 = parent.x + parent.width * anchorMin.x,
                x1 = parent.x + parent.width * anchorMax.x;
    const float y0 = parent.y + parent.height * anchorMin.y,
                y1 = parent.y + parent.height * anchorMax.y;
    size = {x1 - x0, y1 - y0};
    gameObject().SetPosition({(x0 + x1) / 2, (y0 + y1) / 2, gameObject().Position().z});
}

}  // namespace engine
