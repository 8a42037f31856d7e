#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeIdentity.h"

namespace engine {

class GameObject;

// Breaks a body into pieces. Explode(delay) waits that long in game time (0: at once, inside the
// call), then puts fragmentCount pieces where the body was, each with a Rigidbody pushed away from
// the body's centre (and a little upwards), and hides the body (or destroys it). Pieces are copies
// of the template fragmentTemplate from the resources, or small cubes wearing the body's
// materials. The directions are spread evenly over a sphere, so an explosion is the same every run.
class Shatter : public Component {
public:
    int fragmentCount = 8;
    std::string fragmentTemplate;
    // A cube piece's size as a share of the body's scale.
    float fragmentScale = 0.35f;
    float fragmentMass = 0.2f;
    // The impulse on each piece; its speed is force / fragmentMass.
    float force = 1;
    float upwardsModifier = 0.5f;
    // Seconds until the pieces go away; 0 keeps them.
    float fragmentLifetime = 0;
    // Destroy the body instead of deactivating it.
    bool destroyBody = false;
    // What breaks; none: the object the component is on.
    Ref<GameObject> body;

    // Once: later calls while it waits or after it went off do nothing.
    void Explode(float delay);
    bool exploded() const { return exploded_; }
    bool isWaiting() const { return waiting_; }
    const std::vector<Ref<GameObject>>& fragments() const { return fragments_; }

    void Update() override;

    static void Reflect(TypeBuilder<Shatter>& t);

private:
    void ExplodeNow();

    bool waiting_ = false, exploded_ = false;
    float remaining_ = 0;
    std::vector<Ref<GameObject>> fragments_;
};

} // namespace engine
