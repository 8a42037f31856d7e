/*
 * Replaces an object with physics pieces, once per component. Explode either breaks the body in
 * the same call or arms a countdown that Update runs down; both end in ExplodeNow, which sets
 * exploded_ for good, builds the pieces one by one, pushes them outwards and then hides or
 * destroys the body. The pieces stay listed in fragments_ for callers to read.
 */
#include "engine/packages/Shatter.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
constexpr int kMaxFragments = 256;

// Evenly spread unit directions: a golden-angle spiral from the top of the sphere to the bottom.
Vector3 SpreadDirection(int i, int n) {
    // The half step keeps the directions off the poles: with n = 8, y goes from 0.875 at i = 0
    // down to -0.875 at i = 7 in steps of 0.25.
    float y = 1 - 2 * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    // The clamp keeps a rounding error from giving the square root a negative number, which would
    // yield NaN.
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    float phi = 2.39996323f * static_cast<float>(i);
    return {std::cos(phi) * r, y, std::sin(phi) * r};
}
} // namespace

void Shatter::Explode(float delay) {
    if (waiting_ || exploded_) return;
    // A delay that is zero, negative or not finite breaks the body right away.
    if (std::isfinite(delay) && delay > 0) {
        waiting_ = true;
        remaining_ = delay;
        return;
    }
    ExplodeNow();
}

void Shatter::Update() {
    if (!waiting_) return;
    remaining_ -= Time::deltaTime();
    // Repeated subtraction can leave a tiny positive rest; without the tolerance that would cost
    // one more frame.
    if (remaining_ <= 1e-6f) {
        waiting_ = false;
        ExplodeNow();
    }
}

void Shatter::ExplodeNow() {
    // Set before the pieces are made, so a nested Explode call returns early.
    exploded_ = true;
    GameObject& broken = body ? *body : gameObject();
    Transform& t = broken.transform();
    const Vector3 centre = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    std::vector<std::shared_ptr<Material>> materials;
    if (auto* r = broken.GetComponentInChildren<Renderer>(true)) materials = r->sharedMaterials();
    Ref<Shatter> self(this);

    World& world = gameObject().world();
    std::shared_ptr<const Template> tpl;
    if (!fragmentTemplate.empty()) {
        if (auto* scenes = SceneManager::Find(world); scenes && scenes->hasContent())
            tpl = Resources::Load(fragmentTemplate);
        if (!tpl)
            Log::Error("Shatter on '" + name() + "': no fragment template '" + fragmentTemplate +
                       "'; it breaks into cubes");
    }
    const int n = std::clamp(fragmentCount, 1, kMaxFragments);
    for (int i = 0; i < n && self; ++i) {
        Vector3 dir = rotation * SpreadDirection(i, n);
        GameObject* piece = tpl ? Instantiate(*tpl) : nullptr;
        bool fromTemplate = piece != nullptr;
        if (tpl && !piece) tpl.reset(); // logged once by the loader; the rest are cubes too
        if (!piece) piece = world.CreateGameObject(broken.name + " Fragment " + std::to_string(i));
        Transform& pt = piece->transform();
        // Pieces start a quarter of the body's scale from its centre: for scale (2, 4, 2), a piece
        // heading straight up begins 1 unit above it.
        pt.SetPositionAndRotation(centre + Vector3::Scale(dir, scale) * 0.25f, rotation);
        if (!fromTemplate) {
            pt.SetLocalScale(scale * fragmentScale);
            piece->AddComponent<MeshFilter>()->SetPrimitive(PrimitiveType::Cube);
            auto* r = piece->AddComponent<MeshRenderer>();
            if (!materials.empty()) r->SetSharedMaterials(materials);
        }
        // A template keeps the collider and Rigidbody it brings; only what is lacking is added.
        if (!piece->GetComponent<Collider>()) piece->AddComponent<BoxCollider>();
        Rigidbody* rb = piece->GetComponent<Rigidbody>();
        if (!rb) rb = piece->AddComponent<Rigidbody>();
        // Zero or less leaves the mass the Rigidbody already has.
        if (fragmentMass > 0) rb->mass = fragmentMass;
        // World up is added before normalising, so the modifier tilts the push rather than
        // strengthening it: with 0.5, (1, 0, 0) becomes about (0.89, 0.45, 0) times force.
        rb->AddForce((dir + Vector3::up() * upwardsModifier).normalized() * force, ForceMode::Impulse);
        if (fragmentLifetime > 0) world.Destroy(piece, fragmentLifetime);
        fragments_.emplace_back(piece);
    }
    if (destroyBody)
        world.Destroy(&broken);
    else
        broken.SetActive(false);
}

void Shatter::Reflect(TypeBuilder<Shatter>& t) {
    t.Field("fragmentCount", &Shatter::fragmentCount)
        .Field("fragmentTemplate", &Shatter::fragmentTemplate, ContentKind::Template)
        .Field("fragmentScale", &Shatter::fragmentScale)
        .Field("fragmentMass", &Shatter::fragmentMass)
        .Field("force", &Shatter::force)
        .Field("upwardsModifier", &Shatter::upwardsModifier)
        .Field("fragmentLifetime", &Shatter::fragmentLifetime)
        .Field("destroyBody", &Shatter::destroyBody)
        .Field("body", &Shatter::body)
        .Method("Explode", &Shatter::Explode);
}

} // namespace engine
