#include "board/RiskManager.hpp"

#include "core/XButtonController.hpp"

namespace {
void Show(engine::Image* image, const engine::Sprite* sprite) {
    if (image) image->sprite = sprite;
}
}  // namespace

void RiskManager::Low() {
    Show(highImage, defaultSelect);
    Show(midImage, defaultSelect);
    Show(lowImage, lowSelect);
    if (xButtonController) xButtonController->SelectLowValues();
}

void RiskManager::Mid() {
    Show(highImage, defaultSelect);
    Show(lowImage, defaultSelect);
    Show(midImage, midSelect);
    if (xButtonController) xButtonController->SelectMidValues();
}

void RiskManager::High() {
    Show(lowImage, defaultSelect);
    Show(midImage, defaultSelect);
    Show(highImage, highSelect);
    if (xButtonController) xButtonController->SelectHighValues();
}
