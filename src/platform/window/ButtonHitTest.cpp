#include "platform/window/ButtonHitTest.hpp"

#include <unordered_map>

#include "platform/render/DrawList.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace engine {
namespace {

bool Inside(const RectTransform::Rect& r, Vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

bool InsideObject(const GameObject& object, Vec2 p) {
    const auto* rt = object.GetComponent<RectTransform>();
    return rt && Inside(rt->WorldRect(), p);
}

// A locked button that says why it cannot act still takes the click, to say it.
bool TakesPresses(const Button& button) {
    return (button.interactable || button.onRefused) && button.IsActiveAndEnabled() &&
           !button.gameObject().IsDestroyed();
}

}  // namespace

Button* ButtonHitTest::TopmostAt(const Scene& scene, Vec2 canvasPoint) {
    // Every live button, keyed by the graphic that gives it its place in the drawing order.
    std::unordered_map<const Image*, Button*> byGraphic;
    std::vector<Button*> withoutGraphic;
    for (const auto& object : scene.Objects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        auto* button = object->GetComponent<Button>();
        if (!button || !button->IsActiveAndEnabled()) continue;
        const Image* graphic =
            button->targetGraphic ? button->targetGraphic : object->GetComponent<Image>();
        if (graphic)
            byGraphic[graphic] = button;
        else
            withoutGraphic.push_back(button);
    }

    const DrawList list = DrawList::Collect(scene);
    for (auto it = list.ui.rbegin(); it != list.ui.rend(); ++it) {
        if (it->kind != DrawKind::Image) continue;
        const auto* image = static_cast<const Image*>(it->component);
        if (auto found = byGraphic.find(image); found != byGraphic.end()) {
            Button* button = found->second;
            byGraphic.erase(found);
            if (TakesPresses(*button) && InsideObject(button->gameObject(), canvasPoint))
                return button;
        } else if (image->raycastTarget && InsideObject(image->gameObject(), canvasPoint)) {
            return nullptr;
        }
    }
    // Buttons without a drawn graphic are invisible hot spots: the latest in the scene wins.
    for (const auto& [graphic, button] : byGraphic) withoutGraphic.push_back(button);
    for (auto it = withoutGraphic.rbegin(); it != withoutGraphic.rend(); ++it)
        if (TakesPresses(**it) && InsideObject((*it)->gameObject(), canvasPoint)) return *it;
    return nullptr;
}

}  // namespace engine
