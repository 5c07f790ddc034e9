/*
 * Holds the button images, their sprites and the slot row that the risk choice acts on; all of
 * them are plain pointers set from outside.
 */
#pragma once

#include "platform/ui/Image.hpp"

class XButtonController;

/// The three risk buttons; the chosen one shows its selected look.
class RiskManager : public engine::ComponentBase<RiskManager> {
public:
    XButtonController* xButtonController = nullptr;
    engine::Image* lowImage = nullptr;
    engine::Image* midImage = nullptr;
    engine::Image* highImage = nullptr;
    const engine::Sprite* lowSelect = nullptr;
    const engine::Sprite* midSelect = nullptr;
    const engine::Sprite* highSelect = nullptr;
    const engine::Sprite* defaultSelect = nullptr;

    // Starting on low makes the buttons and the row agree from the beginning.
    void Start() override { Low(); }
    void Low();
    void Mid();
    void High();
};
