#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Asset.h"
#include "engine/core/TypeIdentity.h"
#include "engine/math/Color.h"
#include "engine/render/NamedValues.h"

namespace engine {

// How a surface looks: a shader name, its main colour and texture, and further properties by name.
// Shared by every renderer that uses it; Renderer::material() hands out a renderer's own copy.
//   {"type": "Material", "fields": {"color": "#ff8000", "mainTexture": "Bricks",
//    "floats": {"_Glossiness": 0.2}, "colors": {"_EmissionColor": "#000000"}}}
class Material : public Asset {
public:
    std::string name; // the file's own name when left empty
    std::string shader = "Standard";
    Color color = Color::white(); // also the "_Color" property
    std::string mainTexture;      // also the "_MainTex" property
    NamedValues<float> floats;
    NamedValues<Color> colors;
    NamedValues<std::string> textures;

    static std::shared_ptr<Material> Create(std::string name, Color color = Color::white());

    // An unknown property reads as 0, a clear colour or no texture; setting one adds it.
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::string texture);
    std::string GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    void AfterLoad(ReadContext& ctx) override;
    static void Reflect(TypeBuilder<Material>& t);
};

} // namespace engine
