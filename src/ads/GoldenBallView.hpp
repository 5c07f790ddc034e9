#pragma once

#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

/// The golden ball's boost button. It has no countdown of its own (each grant turns one more
/// trap golden), but while any trap is golden it shows as on: the number and the clock follow
/// the golden trap that stays golden longest.
class GoldenBallView : public engine::ComponentBase<GoldenBallView> {
public:
    engine::Text* text = nullptr;  // seconds left; shown only while a trap is golden
    engine::Button* button = nullptr;
    engine::Image* textImage = nullptr;  // the draining clock

    void LateUpdate() override;
};
