#pragma once

#include <string>

#include "engine/core/TypeIdentity.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A line of UI text.
//   {"type": "Label", "fields": {"text": "LEVEL 1", "fontSize": 48, "color": "#ffffff"}}
class Label : public Graphic {
public:
    std::string text;
    int fontSize = 14;

    void SetText(std::string value) { text = std::move(value); }

    static void Reflect(TypeBuilder<Label>& t);
};

} // namespace engine
