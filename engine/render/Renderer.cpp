/*
 * Manages a renderer's material slots, shared until someone asks for an own copy. A slot counts as
 * owned while materials_ and owned_ hold the same pointer there, so replacing the shared material
 * is enough to end ownership.
 */
#include "engine/render/Renderer.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // Forgets the old copies, so the next material() call copies again.
    owned_.clear();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_.front() = std::move(material);
}

std::shared_ptr<Material> Renderer::Own(size_t slot) {
    if (owned_.size() < materials_.size()) owned_.resize(materials_.size());
    std::shared_ptr<Material>& m = materials_[slot];
    // An existing copy is returned as it is, which keeps repeated calls from piling up copies. An
    // empty slot falls through and gets a default material.
    if (m && m == owned_[slot]) return m;
    auto copy = m ? std::make_shared<Material>(*m) : Material::Create("Default-Material");
    copy->name += " (Instance)";
    m = copy;
    owned_[slot] = copy;
    return copy;
}

std::shared_ptr<Material> Renderer::material() {
    // Adds an empty slot, since Own(0) needs one to index.
    if (materials_.empty()) materials_.emplace_back();
    return Own(0);
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) materials_.emplace_back();
    if (owned_.size() < materials_.size()) owned_.resize(materials_.size());
    materials_.front() = material;
    // The same pointer in both lists makes Own hand this material back uncopied.
    owned_.front() = material ? std::move(material) : nullptr;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) Own(i);
    return materials_;
}

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Field("materials", &Renderer::materials_)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("shadowCastingMode", &Renderer::shadowCastingMode)
        .Field("sortingOrder", &Renderer::sortingOrder);
}

} // namespace engine
