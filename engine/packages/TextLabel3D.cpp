/*
 * Exposes a label's fields and SetText by name, and keeps the label in its world's render list
 * while it is enabled.
 */
#include "engine/packages/TextLabel3D.h"

#include "engine/reflect/TypeBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

int32_t& RenderWorld::Slot::operator()(TextLabel3D& label) const {
    return label.renderSlot_;
}

void TextLabel3D::Reflect(TypeBuilder<TextLabel3D>& t) {
    t.Field("text", &TextLabel3D::text)
        .Field("color", &TextLabel3D::color)
        .Field("fontSize", &TextLabel3D::fontSize)
        .Method("SetText", &TextLabel3D::SetText);
}

void TextLabel3D::OnEnable() {
    RenderWorld::For(gameObject().world()).Add(*this);
}

void TextLabel3D::OnDisable() {
    // Without a render world there is no list to leave.
    if (RenderWorld* r = RenderWorld::Find(gameObject().world())) r->Remove(*this);
}

} // namespace engine
