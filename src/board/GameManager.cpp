/*
 * Sets the frame pacing at start and passes a chosen slot-count index on to the traps, the slot
 * row and the camera, skipping whichever of them is not set.
 */
#include "board/GameManager.hpp"

#include "board/CameraController.hpp"
#include "board/TrapController.hpp"
#include "core/XButtonController.hpp"
#include "platform/Log.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/physics/SlotCounts.hpp"

void GameManager::Start() {
    engine::Screen::vSyncCount = 1;
    engine::Screen::targetFrameRate = 60;
}

void GameManager::SelectX(int value) {
    engine::Log::Info("Board of " + std::to_string(engine::SlotCounts::AtIndex(value)) + " slots");
    if (trapController) trapController->ValueXChanged(value);
    // The row takes a slot count while the other two take the index: button 2 gives it 11 and them
    // 2.
    if (xButtonController)
        xButtonController->SetPositionAndColor(engine::SlotCounts::AtIndex(value));
    if (cameraController) cameraController->CameraPosTrigger(value);
}
