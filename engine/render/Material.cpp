/*
 * Stores a material's properties by name in one table each for floats, colours and textures. The
 * names "_Color" and "_MainTex" are routed to the color and mainTexture members instead, so the
 * setters and getters agree with code that uses those members directly.
 */
#include "engine/render/Material.h"

#include "engine/render/NamedValuesCodec.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

namespace {
constexpr std::string_view kMainColor = "_Color";
constexpr std::string_view kMainTexture = "_MainTex";
} // namespace

std::shared_ptr<Material> Material::Create(std::string name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    return m;
}

void Material::SetFloat(std::string_view property, float value) {
    floats.Set(property, value);
}

float Material::GetFloat(std::string_view property) const {
    const float* v = floats.Find(property);
    return v ? *v : 0.0f;
}

void Material::SetColor(std::string_view property, Color value) {
    if (property == kMainColor)
        color = value;
    else
        colors.Set(property, value);
}

Color Material::GetColor(std::string_view property) const {
    // Has to mirror the routing in SetColor; looking in the table would miss the value, since
    // SetColor does not put it there.
    if (property == kMainColor) return color;
    const Color* c = colors.Find(property);
    return c ? *c : Color::clear();
}

void Material::SetTexture(std::string_view property, std::string texture) {
    if (property == kMainTexture)
        mainTexture = std::move(texture);
    else
        textures.Set(property, std::move(texture));
}

std::string Material::GetTexture(std::string_view property) const {
    if (property == kMainTexture) return mainTexture;
    const std::string* t = textures.Find(property);
    return t ? *t : std::string();
}

bool Material::HasProperty(std::string_view property) const {
    // The two built-in names count as present even when mainTexture is empty.
    return property == kMainColor || property == kMainTexture || floats.Contains(property) ||
           colors.Contains(property) || textures.Contains(property);
}

void Material::AfterLoad(ReadContext& ctx) {
    (void)ctx;
    // Runs after the fields are read, so a name from the file wins. Otherwise the part after the
    // last slash is used, extension included: "a/Brick.json" gives "Brick.json".
    if (name.empty()) {
        const std::string& path = assetPath();
        auto slash = path.find_last_of('/');
        name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
}

void Material::Reflect(TypeBuilder<Material>& t) {
    t.Field("name", &Material::name)
        .Field("shader", &Material::shader)
        .Field("color", &Material::color)
        .Field("mainTexture", &Material::mainTexture)
        .Field("floats", &Material::floats)
        .Field("colors", &Material::colors)
        .Field("textures", &Material::textures);
}

} // namespace engine
