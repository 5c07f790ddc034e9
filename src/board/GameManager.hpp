#pragma once

#include "foundation/Singleton.hpp"

class XButtonController;
class TrapController;
class XSelectViewController;
class CameraController;
class XLineController;
class JackPotController;

/// The board root: every other part of the game reaches the slot row, the traps, the slot-count
/// buttons, the camera, the multiplier lines and the jackpot through it.
class GameManager : public Misc::Singleton<GameManager> {
public:
    XButtonController* xButtonController = nullptr;
    TrapController* trapController = nullptr;
    XSelectViewController* xSelectViewController = nullptr;
    CameraController* cameraController = nullptr;
    XLineController* xLineController = nullptr;
    JackPotController* jackPotController = nullptr;
    engine::GameObject* trapFx = nullptr;        // pooled trap-hit effect template
    engine::GameObject* goldenGlowFx = nullptr;  // pooled golden-trap glow template

    XButtonController* GetXButtonController() const { return xButtonController; }
    TrapController* GetTrapController() const { return trapController; }
    XSelectViewController* GetXSelectViewController() const { return xSelectViewController; }
    XLineController* GetXLineController() const { return xLineController; }
    JackPotController* GetJackPotController() const { return jackPotController; }

    void Start() override;
    /// Applies slot-count button `value` (0..6, that is 9..15 slots) to the board.
    void SelectX(int value);
};
