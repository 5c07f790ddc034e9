#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Singleton.hpp"

namespace Managers_Controllers {

/// One kind of pooled object: the template (its name is the pool's key) and how many copies
/// are made in advance.
struct Pool {
    engine::GameObject* obj = nullptr;
    int size = 0;
};

/// Queues of idle, inactive copies of short-lived effects (payout texts, trap pops, golden
/// glows), handed out by the template's name so that landings create no objects.
class PoolManager : public Misc::Singleton<PoolManager> {
public:
    std::vector<Pool> pools;
    engine::GameObject* poolTransform = nullptr;
    std::optional<std::map<std::string, std::deque<engine::GameObject*>>> PoolDictionary;

    void Start() override;

    /// An idle copy of the template named `id` (inactive, caller places and activates it), or
    /// nullptr with "ErrorPool<id>" logged when there is no such pool. A dry queue grows by two.
    engine::GameObject* SpawnFromPool(const std::string& id);
    /// Gives a copy back: under `poolTransform`, queued last, inactive.
    void ObjectEnqueue(engine::GameObject& obj);

private:
    engine::GameObject& MakeCopy(engine::GameObject& templ, engine::GameObject* parent);
};

}  // namespace Managers_Controllers
