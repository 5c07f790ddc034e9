#include "app/ReplayOnOffer.hpp"

#include "platform/ui/Button.hpp"

namespace app {

void ReplayOnOffer::Update() {
    if (!replay || !replay->gameObject().ActiveInHierarchy()) return;
    if (replay->Press()) replay = nullptr;  // once: the screenshot shows that one replay
}

}  // namespace app
