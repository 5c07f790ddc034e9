#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/GameObject.hpp"

namespace engine {

/// Named animation triggers of a popup or view ("Open", "Close", ...): the scene builder
/// registers what each trigger plays.
class Animator : public ComponentBase<Animator> {
public:
    std::map<std::string, std::function<void(GameObject&)>> clips;
    std::string lastTrigger;

    void SetTrigger(const std::string& name) {
        lastTrigger = name;
        if (auto it = clips.find(name); it != clips.end() && it->second) it->second(gameObject());
    }
};

}  // namespace engine
