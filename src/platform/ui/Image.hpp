#pragma once

#include "platform/GameObject.hpp"
#include "platform/ui/Sprite.hpp"

namespace engine {

enum class FillMethod { None, Horizontal, Radial };

/// An image widget: a sprite, tinted by `color`, optionally filled partly (countdowns).
class Image : public ComponentBase<Image> {
public:
    static constexpr DrawRole kDrawRole = DrawRole::Image;
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1
    int sortingOrder = 0;
    /// Takes presses over its rect, so buttons drawn under it (behind a popup panel) get none.
    bool raycastTarget = false;
};

}  // namespace engine
