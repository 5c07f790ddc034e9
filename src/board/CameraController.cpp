/*
 * Frames the board at a given index by copying its reference camera's size and position, over 0.2
 * seconds or at once. Both ways first kill the running tweens, and an index out of range or an
 * unset cam changes nothing.
 */
#include "board/CameraController.hpp"

#include "platform/Scene.hpp"

void CameraController::CameraPosTrigger(int selectedValue) {
    if (selectedValue < 0 || selectedValue >= static_cast<int>(refCameras.size()) || !cam) return;
    const engine::Camera* ref = refCameras[selectedValue];
    auto& tweens = scene().Tweens();
    engine::Camera* camera = cam;
    const float targetSize = ref->orthographicSize;
    if (sizeTween_) sizeTween_->Kill();
    if (moveTween_) moveTween_->Kill();
    sizeTween_ =
        tweens.Float([camera] { return camera->orthographicSize; },
                     [camera](float v) { camera->orthographicSize = v; }, targetSize, 0.2f);
    sizeTween_->SetUpdate(engine::TweenUpdate::Physics).OnComplete([camera, targetSize] {
        camera->orthographicSize = targetSize;
    });
    // The zoom acts on cam, but the move acts on this component's own object.
    moveTween_ = tweens.Move(gameObject(), ref->gameObject().Position(), 0.2f);
    moveTween_->SetUpdate(engine::TweenUpdate::Physics);
}

void CameraController::SnapTo(int selectedValue) {
    if (selectedValue < 0 || selectedValue >= static_cast<int>(refCameras.size()) || !cam) return;
    // A tween left running would overwrite the snapped framing on its next step.
    if (sizeTween_) sizeTween_->Kill();
    if (moveTween_) moveTween_->Kill();
    const engine::Camera* ref = refCameras[selectedValue];
    cam->orthographicSize = ref->orthographicSize;
    gameObject().SetPosition(ref->gameObject().Position());
}
