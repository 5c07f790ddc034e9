#pragma once

#include <string>

#include "platform/GameObject.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

/// A short line that says why a press did nothing ("No tickets yet: watch the ad instead"), or
/// what just happened ("12 SLOTS UNLOCKED"), for a few seconds; then its text goes back to its
/// resting one (a popup's key hint, or nothing). Its backing, if any, shows only while it
/// speaks.
class NoticeLine : public engine::ComponentBase<NoticeLine> {
public:
    engine::Text* text = nullptr;
    engine::Image* backing = nullptr;
    std::string resting;   ///< the text shown while it has nothing to say
    float seconds = 2.5f;  ///< how long a line stays, in game seconds

    void Say(const std::string& line);
    bool Speaking() const { return left_ > 0; }
    void Start() override {
        if (!Speaking()) Rest();
    }
    void Update() override;
    void OnDisable() override { Rest(); }
    void RemapReferences(const engine::CloneMap& map) override {
        engine::RemapRef(text, map);
        engine::RemapRef(backing, map);
    }

private:
    void Rest();
    float left_ = 0;
};
