#include "platform/render/DrawList.hpp"

#include <algorithm>

#include "platform/ui/Button.hpp"
#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"

namespace engine {
namespace {

// Every frame may walk the whole scene: components are told apart by their role, never by a
// cast.
void Visit(const GameObject& object, bool inCanvas, DrawList& list, int& sequence) {
    if (object.IsDestroyed() || !object.ActiveSelf()) return;
    const auto& components = object.Components();
    bool button = false;
    for (const auto& component : components) {
        if (component->IsDestroyed()) continue;
        // A canvas or button counts even while disabled, as a lookup by type finds it.
        if (component->Role() == DrawRole::Canvas) inCanvas = true;
        if (component->Role() == DrawRole::Button && !button) {
            list.buttons.push_back(static_cast<const Button*>(component.get()));
            button = true;
        }
    }
    auto& out = inCanvas ? list.ui : list.world;
    for (const auto& component : components) {
        if (component->IsDestroyed() || !component->Enabled()) continue;
        const Component* c = component.get();
        switch (c->Role()) {
            case DrawRole::Shape:
                out.push_back({DrawKind::Shape, c,
                               static_cast<const SpriteRenderer*>(c)->sortingOrder, sequence++});
                break;
            case DrawRole::Image:
                out.push_back(
                    {DrawKind::Image, c, static_cast<const Image*>(c)->sortingOrder, sequence++});
                break;
            case DrawRole::Text:
                out.push_back(
                    {DrawKind::Text, c, static_cast<const Text*>(c)->sortingOrder, sequence++});
                break;
            case DrawRole::Camera: list.cameras.push_back(static_cast<const Camera*>(c)); break;
            default: break;
        }
    }
    for (const GameObject* child : object.Children()) Visit(*child, inCanvas, list, sequence);
}

bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                            : a.sequence < b.sequence;
}

int SortingOrderOf(const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Shape:
            return static_cast<const SpriteRenderer*>(item.component)->sortingOrder;
        case DrawKind::Image: return static_cast<const Image*>(item.component)->sortingOrder;
        case DrawKind::Text: return static_cast<const Text*>(item.component)->sortingOrder;
    }
    return 0;
}

void Resort(std::vector<DrawItem>& items) {
    bool changed = false;
    for (DrawItem& item : items)
        if (const int order = SortingOrderOf(item); order != item.sortingOrder) {
            item.sortingOrder = order;
            changed = true;
        }
    if (changed) std::sort(items.begin(), items.end(), DrawsBefore);
}

}  // namespace

const Camera* DrawList::MainCamera() const {
    // Camera::main outlives a scene that is torn down without disabling it: only trust it
    // when it is one of this scene's cameras.
    for (const Camera* camera : cameras)
        if (camera == Camera::main) return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

DrawList DrawList::Collect(const Scene& scene) {
    DrawList list;
    int sequence = 0;
    for (const auto& object : scene.Objects())
        if (!object->Parent()) Visit(*object, false, list, sequence);
    std::sort(list.world.begin(), list.world.end(), DrawsBefore);
    std::sort(list.ui.begin(), list.ui.end(), DrawsBefore);
    return list;
}

void DrawList::RefreshOrder() {
    Resort(world);
    Resort(ui);
}

const DrawList& DrawListCache::For(const Scene& scene) {
    if (!enabled_ || scene.HierarchyVersion() != version_) {
        list_ = DrawList::Collect(scene);
        version_ = scene.HierarchyVersion();
        ++walks_;
    } else {
        list_.RefreshOrder();
    }
    return list_;
}

}  // namespace engine
