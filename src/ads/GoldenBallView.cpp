/*
 * Redraws the number and the clock every frame from the trap controller's latest golden end time,
 * keeping nothing between frames.
 */
#include "ads/GoldenBallView.hpp"

#include <cmath>
#include <string>

#include "board/GameManager.hpp"
#include "board/TrapController.hpp"
#include "board/TrapObject.hpp"
#include "platform/Scene.hpp"

void GoldenBallView::LateUpdate() {
    GameManager* gm = GameManager::Instance();
    const TrapController* traps = gm ? gm->GetTrapController() : nullptr;
    const double left = traps && traps->AnyGolden() ? traps->GoldenUntil() - scene().Time() : 0;
    const bool on = left > 0;
    if (text) {
        if (text->gameObject().ActiveSelf() != on) text->gameObject().SetActive(on);
        // The cast drops the fraction: 2.9 seconds left shows 2, and the last second shows 0.
        if (on) text->text = std::to_string(static_cast<int>(left));
    }
    if (textImage)
        textImage->fillAmount = on ? static_cast<float>(left / TrapObject::kGoldenSeconds) : 1.0f;
}
