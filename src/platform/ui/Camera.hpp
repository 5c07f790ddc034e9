#pragma once

#include "platform/GameObject.hpp"

namespace engine {

/// Orthographic game camera: `orthographicSize` is half the visible height in world units;
/// the camera's object position is the centre of the view.
class Camera : public ComponentBase<Camera> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::Camera;
    float orthographicSize = 5;
    Color background{0.06f, 0.07f, 0.12f, 1};
    /// The backdrop's colour at the bottom of the window, `background` being the top's (alpha
    /// 0: one flat colour), and the darkening towards the window's corners (alpha 0: none).
    /// Both reach into the letterbox bars, so the board never sits in a black frame.
    Color backgroundBottom{0, 0, 0, 0};
    Color vignette{0, 0, 0, 0};
    static inline Camera* main = nullptr;

    void OnEnable() override {
        if (!main) main = this;
    }
    void OnDisable() override {
        if (main == this) main = nullptr;
    }
    void OnDestroy() override {
        if (main == this) main = nullptr;
    }
    ~Camera() override {
        if (main == this) main = nullptr;
    }
    /// Screen pixels (origin bottom left, Screen::width x Screen::height) to world units.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// World units to canvas units (1080x1920, origin bottom left).
    Vec2 WorldToCanvas(const Vec3& world) const;
    /// World units per canvas unit.
    float WorldPerCanvasUnit() const;
};

}  // namespace engine
