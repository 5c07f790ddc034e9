/*
 * Each of the three choices puts the default sprite on the other two buttons and the selected
 * sprite on its own, then has the slot row switch to the values of that risk. The choice itself is
 * not stored here, so choosing the same risk again repeats all of it.
 */
#include "board/RiskManager.hpp"

#include "core/XButtonController.hpp"
#include "platform/Log.hpp"

namespace {
// A button without an image is skipped, and the row still changes its values.
void Show(engine::Image* image, const engine::Sprite* sprite) {
    if (image) image->sprite = sprite;
}
}  // namespace

void RiskManager::Low() {
    engine::Log::Info("Risk level low");
    Show(highImage, defaultSelect);
    Show(midImage, defaultSelect);
    Show(lowImage, lowSelect);
    if (xButtonController) xButtonController->SelectLowValues();
}

void RiskManager::Mid() {
    engine::Log::Info("Risk level mid");
    Show(highImage, defaultSelect);
    Show(lowImage, defaultSelect);
    Show(midImage, midSelect);
    if (xButtonController) xButtonController->SelectMidValues();
}

void RiskManager::High() {
    engine::Log::Info("Risk level high");
    Show(lowImage, defaultSelect);
    Show(midImage, defaultSelect);
    Show(highImage, highSelect);
    if (xButtonController) xButtonController->SelectHighValues();
}
