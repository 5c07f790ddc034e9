#pragma once

#include <functional>
#include <string>

#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

/// DROP while the drop tables are still being checked on a build's first start: DROP dims and
/// its label says why it does not answer. A check that ends within `delay` seconds shows
/// nothing, so that a start does not flash it; a press refused meanwhile shows it at once.
/// DROP looks as before the moment the check is over.
class TableCheckLook : public engine::ComponentBase<TableCheckLook> {
public:
    engine::Image* face = nullptr;               ///< DROP's face
    engine::Text* label = nullptr;               ///< DROP's label
    std::string text;                            ///< what the label reads while it waits
    engine::Color tint{0.5f, 0.5f, 0.5f, 1.0f};  ///< multiplies face and label while it waits
    float delay = 0.3f;                          ///< game seconds before it shows unasked
    /// Whether the tables are still being checked (set by the builder).
    std::function<bool()> waiting;

    /// A press of DROP was refused: the player is told why at once.
    void Refused();
    bool Shown() const { return shown_; }
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override {
        engine::RemapRef(face, map);
        engine::RemapRef(label, map);
    }

private:
    void Show();
    void Hide();
    bool shown_ = false;
    float waited_ = 0;
    std::string restingText_;
    engine::Color restingFace_, restingLabel_;
};
