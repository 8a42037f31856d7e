#pragma once

#include <string>

#include "engine/core/TypeIdentity.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// UI text: lines broken at "\n", in pixels of the layout (scaled with it).
//   {"type": "Label", "fields": {"text": "LEVEL 1", "fontSize": 48, "color": "#ffffff",
//    "alignment": "MiddleCenter"}}
class Label : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    void SetText(std::string value) { text = std::move(value); }

    static void Reflect(TypeBuilder<Label>& t);
};

} // namespace engine
