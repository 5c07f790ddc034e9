/*
 * Turns a scene's object tree into flat lists of what to draw, split into world and canvas items
 * and sorted by sorting order, then by place in the hierarchy. DrawList::Collect walks the whole
 * tree, while DrawListCache::For walks only when the scene's version has changed and copies the
 * items of unchanged subtrees from the walk before. Both gather an object's own components through
 * VisitOwn, so they agree on what counts. The cache keeps its walk unsorted beside the sorted
 * result, because the recorded spans are index ranges into walk order.
 */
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
// cast. Adds the object's own components; returns whether its children are in a canvas.
bool VisitOwn(const GameObject& object, bool inCanvas, DrawList& list, int& sequence) {
    const auto& components = object.Components();
    bool button = false;
    // A pass of its own, before anything is added: a canvas listed after a shape on the same
    // object must still send that shape to the ui list.
    for (const auto& component : components) {
        if (component->IsDestroyed()) continue;
        // A canvas or button counts even while disabled, as a lookup by type finds it.
        if (component->Role() == DrawRole::Canvas) inCanvas = true;
        // Only the object's first button is listed.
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
    return inCanvas;
}

void Visit(const GameObject& object, bool inCanvas, DrawList& list, int& sequence) {
    if (object.IsDestroyed() || !object.ActiveSelf()) return;
    inCanvas = VisitOwn(object, inCanvas, list, sequence);
    for (const GameObject* child : object.Children()) Visit(*child, inCanvas, list, sequence);
}

// Copies the half-open range of indices, so {3, 7} takes items 3 to 6. The two vectors must be
// different ones, since inserting may reallocate the target.
template <class T>
void Append(std::vector<T>& to, const std::vector<T>& from, const std::size_t (&range)[2]) {
    to.insert(to.end(), from.begin() + std::ptrdiff_t(range[0]),
              from.begin() + std::ptrdiff_t(range[1]));
}

// Sequence numbers differ within a walk, so no two items tie and std::sort, which is not stable,
// still gives one definite order.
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

// Sorts only when some order really changed, so an unchanged frame costs one pass over the items.
// Sequences stay as they were, so items whose orders become equal fall back to hierarchy order.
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
    // Cameras are never sorted, so this is the first one in hierarchy order.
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
    if (!enabled_) {
        list_ = DrawList::Collect(scene);
        previousSpans_.clear();  // nothing kept: the next walk with the cache starts afresh
        version_ = 0;
        ++walks_;
        return list_;
    }
    if (scene.HierarchyVersion() == version_) {
        // The same tree can still hold new sorting orders, so these are read again without a walk.
        list_.RefreshOrder();
        return list_;
    }
    walked_.world.clear();
    walked_.ui.clear();
    walked_.cameras.clear();
    walked_.buttons.clear();
    spans_.clear();
    sequence_ = 0;
    for (const auto& object : scene.Objects())
        if (!object->Parent()) Walk(*object, false);
    // Copied, not moved: the lists below get sorted, while walked_ must stay in walk order for its
    // spans to index it next time.
    list_.world = walked_.world;
    list_.ui = walked_.ui;
    list_.cameras = walked_.cameras;
    list_.buttons = walked_.buttons;
    // Kept subtrees bring the sorting orders they had: read them all again.
    for (auto* items : {&list_.world, &list_.ui}) {
        for (DrawItem& item : *items) item.sortingOrder = SortingOrderOf(item);
        std::sort(items->begin(), items->end(), DrawsBefore);
    }
    // This walk becomes the one to reuse from. Items and spans must be swapped together, as the
    // spans hold positions in exactly those lists.
    std::swap(walked_, previous_);
    std::swap(spans_, previousSpans_);
    // Spans were added children before parents; Kept's binary search needs them by address.
    std::sort(previousSpans_.begin(), previousSpans_.end(),
              [](const Span& a, const Span& b) { return a.object < b.object; });
    version_ = scene.HierarchyVersion();
    ++walks_;
    return list_;
}

// The canvas flag must match as well as the version: it comes from the ancestors and decides
// whether the subtree's items went to world or ui.
const DrawListCache::Span* DrawListCache::Kept(const GameObject& object, bool inCanvas) const {
    auto it = std::lower_bound(previousSpans_.begin(), previousSpans_.end(), &object,
                               [](const Span& s, const GameObject* o) { return s.object < o; });
    // Versions are unique across scenes and objects: an object made where a deleted one lay
    // never has the version that one had.
    if (it == previousSpans_.end() || it->object != &object ||
        it->version != object.SubtreeVersion() || it->inCanvas != inCanvas)
        return nullptr;
    return &*it;
}

// Sequences are numbered anew because objects earlier in the walk may have gained or lost items.
// The old numbers could collide with those already given out.
void DrawListCache::Reuse(const Span& kept) {
    const std::size_t world = walked_.world.size(), ui = walked_.ui.size();
    Append(walked_.world, previous_.world, kept.world);
    Append(walked_.ui, previous_.ui, kept.ui);
    // Hierarchy order is kept within each list, which is all the sort reads.
    for (std::size_t i = world; i < walked_.world.size(); ++i)
        walked_.world[i].sequence = sequence_++;
    for (std::size_t i = ui; i < walked_.ui.size(); ++i) walked_.ui[i].sequence = sequence_++;
    Append(walked_.cameras, previous_.cameras, kept.cameras);
    Append(walked_.buttons, previous_.buttons, kept.buttons);
}

void DrawListCache::Walk(const GameObject& object, bool inCanvas) {
    if (object.IsDestroyed() || !object.ActiveSelf()) return;
    const bool parent = !object.Children().empty();
    Span span{&object, object.SubtreeVersion(), inCanvas};
    span.world[0] = walked_.world.size();
    span.ui[0] = walked_.ui.size();
    span.cameras[0] = walked_.cameras.size();
    span.buttons[0] = walked_.buttons.size();
    // Objects without children are not looked up or recorded; visiting them directly is all there
    // is to do.
    if (const Span* kept = parent ? Kept(object, inCanvas) : nullptr) {
        Reuse(*kept);
    } else {
        const bool childrenInCanvas = VisitOwn(object, inCanvas, walked_, sequence_);
        for (const GameObject* child : object.Children()) Walk(*child, childrenInCanvas);
    }
    if (!parent) return;
    // The ends are taken after the children, so the span covers the whole subtree. A reused
    // subtree gets a new span too, since its items may now lie elsewhere in the lists.
    span.world[1] = walked_.world.size();
    span.ui[1] = walked_.ui.size();
    span.cameras[1] = walked_.cameras.size();
    span.buttons[1] = walked_.buttons.size();
    spans_.push_back(span);
}

}  // namespace engine
