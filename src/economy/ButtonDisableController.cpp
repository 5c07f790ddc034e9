/*
 * Compares the container's child count with the remembered state on each update, so the buttons
 * are switched only when play starts or ends; they stay untouched until the first ball appears.
 */
#include "economy/ButtonDisableController.hpp"

#include "board/XSelectViewController.hpp"

void ButtonDisableController::Update() {
    const int balls = gameObject().ChildCount();
    if (balls == 0 && !zeroController) {
        zeroController = true;
        for (engine::Button* b : buttonList) b->interactable = true;
        if (xSelectViewController) xSelectViewController->BallControlTrigger(true);
    } else if (balls >= 1 && zeroController) {
        zeroController = false;
        for (engine::Button* b : buttonList) b->interactable = false;
        if (xSelectViewController) xSelectViewController->BallControlTrigger(false);
    }
}
