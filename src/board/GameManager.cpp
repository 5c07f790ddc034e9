#include "board/GameManager.hpp"

#include "board/CameraController.hpp"
#include "board/TrapController.hpp"
#include "core/XButtonController.hpp"
#include "platform/ui/Screen.hpp"

void GameManager::Start() {
    engine::Screen::vSyncCount = 1;
    engine::Screen::targetFrameRate = 60;
}

void GameManager::SelectX(int value) {
    if (trapController) trapController->ValueXChanged(value);
    if (xButtonController) xButtonController->SetPositionAndColor(value + 9);
    if (cameraController) cameraController->CameraPosTrigger(value);
}
