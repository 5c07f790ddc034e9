#include "platform/ui/Button.hpp"

namespace engine {

bool Button::Press() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // Handlers may add handlers (a component wiring itself on first press): walk a copy.
    auto handlers = onClick;
    for (auto& handler : handlers)
        if (handler) handler();
    return true;
}

}  // namespace engine
