/*
 * Keeps one queue of inactive copies per template name. Start fills the queues, SpawnFromPool
 * takes from the front and ObjectEnqueue returns to the back, so the copy idle longest goes out
 * first. Start must run before the others, because until then no name is known.
 */
#include "foundation/PoolManager.hpp"

namespace Managers_Controllers {

engine::GameObject& PoolManager::MakeCopy(engine::GameObject& templ, engine::GameObject* parent) {
    engine::GameObject& copy = scene().Instantiate(templ, parent);
    // ObjectEnqueue finds the queue by the object's name, so a copy must carry exactly its
    // template's name to get back in.
    copy.name = templ.name;
    copy.SetActive(false);
    return copy;
}

void PoolManager::Start() {
    PoolDictionary.emplace();
    for (const Pool& pool : pools) {
        std::deque<engine::GameObject*> queue;
        for (int i = 0; pool.obj && i < pool.size; ++i)
            queue.push_back(&MakeCopy(*pool.obj, poolTransform));
        if (pool.obj) (*PoolDictionary)[pool.obj->name] = std::move(queue);
    }
}

engine::GameObject* PoolManager::SpawnFromPool(const std::string& id) {
    if (!PoolDictionary || !PoolDictionary->contains(id)) {
        engine::Log::Info("ErrorPool" + id);
        return nullptr;
    }
    auto& queue = (*PoolDictionary)[id];
    if (queue.empty()) {
        for (const Pool& pool : pools) {
            if (!pool.obj || pool.obj->name != id) continue;
            // These extra copies have no parent until ObjectEnqueue first parks them under
            // poolTransform.
            for (int i = 0; i < 2; ++i) queue.push_back(&MakeCopy(*pool.obj, nullptr));
        }
        if (queue.empty()) return nullptr;
    }
    engine::GameObject* obj = queue.front();
    queue.pop_front();
    return obj;
}

void PoolManager::ObjectEnqueue(engine::GameObject& obj) {
    obj.SetParent(poolTransform, true);
    if (PoolDictionary && PoolDictionary->contains(obj.name)) {
        (*PoolDictionary)[obj.name].push_back(&obj);
    } else {
        // Not one of ours: park it, but never hand it out as another kind.
        engine::Log::Error("ObjectEnqueue: no pool named " + obj.name);
    }
    obj.SetActive(false);
}

}  // namespace Managers_Controllers
