#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {

class Button;

/// The focus of a gamepad: a ring drawn around one button, moved by the d-pad to the nearest
/// button in that direction among the buttons that take presses now (the top popup's while one
/// is open, else the main screen's). Shown while the pad is the player's last input.
class FocusRing : public ComponentBase<FocusRing> {
public:
    /// The buttons the focus moves across now (set by the builder).
    std::function<std::vector<Button*>()> candidates;
    /// Where the focus rests when it is on nothing else (DROP on the main screen).
    Button* home = nullptr;
    Image* ring = nullptr;  // on an object of its own, shown only around a focus
    float margin = 12;      // canvas units around the focused button

    /// The focused button, kept among the candidates: an earlier focus that can no longer be
    /// pressed (its popup closed) gives way to `home`, else to the first candidate.
    Button* Focused();
    /// Moves the focus to the nearest candidate in `direction` (canvas units, y up); stays when
    /// there is none that way.
    void Move(Vec2 direction);
    /// Puts the focus on `button` (or back home with null).
    void FocusOn(Button* button);
    void SetShown(bool shown);
    bool Shown() const { return shown_; }
    void LateUpdate() override;

    /// Index of the rect nearest to rect `from` in `direction`, or -1: only rects whose centre
    /// lies that way count, and one off to the side counts as farther than one straight ahead.
    static int Nearest(const std::vector<RectTransform::Rect>& rects, int from, Vec2 direction);

private:
    Button* focused_ = nullptr;
    std::weak_ptr<void> focusedLife_;
    bool shown_ = false;
};

}  // namespace engine
