#include "platform/ui/ModalLayer.hpp"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// Per thread: tools run headless scenes on worker threads, each with its own layers.
std::vector<ModalLayer*>& Stack() {
    thread_local std::vector<ModalLayer*> stack;
    return stack;
}
void Remove(ModalLayer* layer) { std::erase(Stack(), layer); }
}  // namespace

ModalLayer::ModalLayer(const ModalLayer& other)
    : ComponentBase<ModalLayer>(other),
      onClose(other.onClose),
      keys(other.keys),
      blocksGameKeys(other.blocksGameKeys) {}

ModalLayer::~ModalLayer() { Remove(this); }

void ModalLayer::OnEnable() {
    Remove(this);
    Stack().push_back(this);
}

void ModalLayer::OnDisable() { Remove(this); }

void ModalLayer::Close() {
    if (onClose) {
        auto close = onClose;  // the handler may replace itself
        close();
    } else {
        gameObject().SetActive(false);
    }
}

ModalLayer* ModalLayer::Top() {
    auto& stack = Stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->IsActiveAndEnabled()) return *it;
    return nullptr;
}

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
    if (auto it = top->keys.find(key); it != top->keys.end() && it->second) {
        auto handler = it->second;
        handler();
        return true;
    }
    return top->blocksGameKeys;
}

int ModalLayer::OpenCount() {
    int n = 0;
    for (ModalLayer* layer : Stack())
        if (layer->IsActiveAndEnabled()) ++n;
    return n;
}

}  // namespace engine
