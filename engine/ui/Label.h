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

// UI text: lines broken at "\n", in pixels of the layout (scaled with it). It is drawn with a
// dark outline so that white text reads over a pale sky or wall as well as over a dark panel; a
// label on a plain panel of its own may turn it off.
//   {"type": "Label", "fields": {"text": "LEVEL 1", "fontSize": 48, "color": "#ffffff",
//    "alignment": "MiddleCenter", "outline": false}}
class Label : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool outline = true;
    // Its alpha is multiplied by the text's, so faded text fades its outline with it.
    Color outlineColor{0, 0, 0, 0.85f};
    // A plate drawn behind the lines (clear: none), for text that must stand out from whatever
    // the scene puts behind it, as the level label and the countdown over the sky.
    Color backing = Color::clear();

    void SetText(std::string value) { text = std::move(value); }

    static void Reflect(TypeBuilder<Label>& t);
};

} // namespace engine
