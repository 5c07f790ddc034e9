#include "platform/ui/Button.hpp"

namespace engine {

bool Button::Press() {
    if (!IsActiveAndEnabled()) return false;
    if (!interactable) {
        if (onRefused) {
            auto refused = onRefused;
            refused();
        }
        return false;
    }
    // Handlers may add handlers (a component wiring itself on first press): walk a copy.
    auto handlers = onClick;
    for (auto& handler : handlers)
        if (handler) handler();
    return true;
}

}  // namespace engine
