#include "engine/packages/TextLabel3D.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void TextLabel3D::Reflect(TypeBuilder<TextLabel3D>& t) {
    t.Field("text", &TextLabel3D::text)
        .Field("color", &TextLabel3D::color)
        .Field("fontSize", &TextLabel3D::fontSize)
        .Method("SetText", &TextLabel3D::SetText);
}

} // namespace engine
