#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/ui/Text.hpp"

/// The key hints on screen ("L or Esc to close") and their gamepad forms ("B to close"): the
/// pad's while a pad is the player's last input, the keyboard's again after a click or a key.
class InputHints : public engine::ComponentBase<InputHints> {
public:
    struct Hint {
        engine::Text* text = nullptr;
        std::string keys;  // as built
        std::string pad;
    };
    std::vector<Hint> hints;

    void SetPad(bool pad);
    bool Pad() const { return pad_; }

private:
    bool pad_ = false;
};
