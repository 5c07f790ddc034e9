#pragma once

#include <vector>

#include "platform/Tween.hpp"
#include "platform/ui/Camera.hpp"

/// Frames the board for the chosen slot count: zooms and pans the game camera to the
/// reference camera of that count.
class CameraController : public engine::ComponentBase<CameraController> {
public:
    engine::Camera* cam = nullptr;
    std::vector<engine::Camera*> refCameras;  // one per slot-count button, 9 slots first

    void CameraPosTrigger(int selectedValue);
    /// Puts the camera on the framing of button `selectedValue` at once, ending a running
    /// move: a game that starts on a bigger board shows it framed from the first frame.
    void SnapTo(int selectedValue);

private:
    engine::TweenHandle sizeTween_, moveTween_;
};
