/*
 * Converts between screen pixels, world units and canvas units, taking the camera object's
 * position as the view's centre and deriving each scale from height alone.
 */
#include "platform/ui/Camera.hpp"

#include "platform/ui/Screen.hpp"

namespace engine {

float Camera::WorldPerCanvasUnit() const { return 2 * orthographicSize / Screen::kCanvasHeight; }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const float h = static_cast<float>(Screen::height), w = static_cast<float>(Screen::width);
    // With a size of 5 and a height of 1920, the top edge lies 960 * 10 / 1920 = 5 units above
    // centre.
    const float unitsPerPixel = 2 * orthographicSize / h;
    const Vec3 c = gameObject().Position();
    return {c.x + (screen.x - w / 2) * unitsPerPixel, c.y + (screen.y - h / 2) * unitsPerPixel,
            screen.z};
}

Vec2 Camera::WorldToCanvas(const Vec3& world) const {
    const Vec3 c = gameObject().Position();
    const float k = 1.0f / WorldPerCanvasUnit();
    return {Screen::kCanvasWidth / 2.0f + (world.x - c.x) * k,
            Screen::kCanvasHeight / 2.0f + (world.y - c.y) * k};
}

}  // namespace engine
