/*
 * Turns the screen's safe rectangle into anchor fractions and applies them to the object's
 * RectTransform.
 */
#include "presentation/SafeArea.hpp"

namespace Misc {

void SafeArea::Awake() {
    rT = gameObject().GetComponent<engine::RectTransform>();
    safeArea = engine::Screen::safeArea;
    min = {safeArea.x, safeArea.y};
    max = {safeArea.x + safeArea.width, safeArea.y + safeArea.height};
    const float w = static_cast<float>(engine::Screen::width),
                h = static_cast<float>(engine::Screen::height);
    // On a screen 1000 wide, a safe area from 50 to 950 gives anchors 0.05 and 0.95.
    min = {min.x / w, min.y / h};
    max = {max.x / w, max.y / h};
    if (!rT) return;
    rT->anchorMax = max;
    rT->anchorMin = min;
    rT->ApplyAnchors();
}

}  // namespace Misc
