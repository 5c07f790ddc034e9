#include "platform/render/DrawList.hpp"

#include <algorithm>

#include "platform/ui/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"

namespace engine {
namespace {

void Visit(const GameObject& object, bool inCanvas, DrawList& list, int& sequence) {
    if (object.IsDestroyed() || !object.ActiveSelf()) return;
    inCanvas = inCanvas || object.GetComponent<Canvas>() != nullptr;
    auto& out = inCanvas ? list.ui : list.world;
    for (const auto& component : object.Components()) {
        if (component->IsDestroyed() || !component->Enabled()) continue;
        const Component* c = component.get();
        if (auto* shape = dynamic_cast<const SpriteRenderer*>(c))
            out.push_back({DrawKind::Shape, c, shape->sortingOrder, sequence++});
        else if (auto* image = dynamic_cast<const Image*>(c))
            out.push_back({DrawKind::Image, c, image->sortingOrder, sequence++});
        else if (auto* text = dynamic_cast<const Text*>(c))
            out.push_back({DrawKind::Text, c, text->sortingOrder, sequence++});
        else if (auto* camera = dynamic_cast<const Camera*>(c))
            list.cameras.push_back(camera);
    }
    for (const GameObject* child : object.Children()) Visit(*child, inCanvas, list, sequence);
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
    auto order = [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.sequence < b.sequence;
    };
    std::sort(list.world.begin(), list.world.end(), order);
    std::sort(list.ui.begin(), list.ui.end(), order);
    return list;
}

}  // namespace engine
