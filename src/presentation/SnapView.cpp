#include "presentation/SnapView.hpp"

#include "platform/ui/Camera.hpp"
#include "platform/ui/Screen.hpp"

void SnapView::Awake() {
    const engine::Camera* camera = engine::Camera::main;
    if (!camera || !snapTransform) return;
    // Our canvas position, taken as a screen position (canvas units scaled to pixels).
    const engine::Vec3 p = gameObject().Position();
    const float sx = static_cast<float>(engine::Screen::width) / engine::Screen::kCanvasWidth;
    const float sy = static_cast<float>(engine::Screen::height) / engine::Screen::kCanvasHeight;
    const engine::Vec3 world = camera->ScreenToWorldPoint({p.x * sx, p.y * sy, p.z});
    snapTransform->SetPosition({world.x, world.y, 0});
}
