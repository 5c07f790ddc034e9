#pragma once

#include "platform/GameObject.hpp"

namespace Misc {

/// Visibility helpers: views are shown and hidden by activating their objects.
struct Extension {
    static void Show(engine::GameObject& object) { object.SetActive(true); }
    static void Hide(engine::GameObject& object) { object.SetActive(false); }
};

}  // namespace Misc
