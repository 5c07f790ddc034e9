#pragma once

#include <string>

#include "platform/GameObject.hpp"

namespace engine {

enum class TextAlign { Left, Center, Right };

/// A text widget. `text` may hold inline icons as `<sprite name=NAME>`.
class Text : public ComponentBase<Text> {
public:
    std::string text;
    float fontSize = 48;  // canvas units (or world units x100 for world-space texts)
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    Color outline{0, 0, 0, 0};
    int sortingOrder = 0;
};

}  // namespace engine
