/*
 * Routes close requests and keys to the popup shown last. Enabling a layer registers it with
 * ScreenOwner, disabling or destroying it takes it off, and the static calls act on whatever
 * ScreenOwner reports as top.
 */
#include "platform/ui/ModalLayer.hpp"

#include "platform/ui/ScreenOwner.hpp"

namespace engine {

ModalLayer::ModalLayer(const ModalLayer& other)
    : ComponentBase<ModalLayer>(other),
      onClose(other.onClose),
      keys(other.keys),
      otherKey(other.otherKey),
      blocksGameKeys(other.blocksGameKeys) {}  // firstFocus is the original's own button

// Usually the layer was disabled already; removing it twice does no harm, and no dangling pointer
// stays behind.
ModalLayer::~ModalLayer() { ScreenOwner::Closed(*this); }

void ModalLayer::OnEnable() { ScreenOwner::Opened(*this); }

void ModalLayer::OnDisable() { ScreenOwner::Closed(*this); }

void ModalLayer::Close() {
    if (onClose) {
        auto close = onClose;  // the handler may replace itself
        close();
    } else {
        gameObject().SetActive(false);
    }
}

ModalLayer* ModalLayer::Top() { return ScreenOwner::Top(); }

bool ModalLayer::CloseTop() {
    ModalLayer* top = Top();
    if (!top) return false;
    top->Close();
    // A close handler that leaves its layer shown must not trap Escape for ever.
    if (Top() == top) top->gameObject().SetActive(false);
    return true;
}

bool ModalLayer::HandleKey(int key) {
    ModalLayer* top = Top();
    if (!top) return false;
    // A key bound to an empty function falls through to otherKey.
    if (auto it = top->keys.find(key); it != top->keys.end() && it->second) {
        // The copy keeps the handler alive if it changes keys or destroys its layer.
        auto handler = it->second;
        handler();
        return true;
    }
    if (top->otherKey) {
        auto handler = top->otherKey;
        handler(key);
        return true;
    }
    return top->blocksGameKeys;
}

int ModalLayer::OpenCount() { return ScreenOwner::OpenCount(); }

}  // namespace engine
