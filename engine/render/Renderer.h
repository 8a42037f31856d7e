#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeIdentity.h"
#include "engine/render/Material.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

// What mesh, trail and particle renderers share: their materials and shadow settings. Hiding a
// renderer is its enabled flag.
//   "materials": [{"asset": "Materials/Bomb"}]
class Renderer : public Component {
public:
    bool receiveShadows = true;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    int sortingOrder = 0;

    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The first material as authored (shared with other renderers); null when there is none.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own copy of its first material, made on first use, so that changing it
    // changes this renderer only. Never null: a renderer without materials gets a default one.
    std::shared_ptr<Material> material();
    // The material becomes this renderer's own, as is.
    void SetMaterial(std::shared_ptr<Material> material);
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();

    static void Reflect(TypeBuilder<Renderer>& t);

protected:
    Renderer() = default;

private:
    std::shared_ptr<Material> Own(size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    // The copy made for each slot; a slot whose material is no longer its copy gets a new one.
    std::vector<std::shared_ptr<Material>> owned_;
};

} // namespace engine
