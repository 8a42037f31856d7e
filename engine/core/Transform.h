#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale of an object, local to its parent; world values are derived.
class Transform final : public Component {
public:
    Transform() : Component(Kind::Transform) {}
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Vector3 InverseTransformVector(Vector3 v) const;

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Quaternion rotation, Space space = Space::Self);
    void Rotate(Vector3 eulers, Space space = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as moving an object under another should not make it jump.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // Null when the index is out of range.
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names ("Rig/Hips/Spine").
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& other) const;
    void DetachChildren();

    // Bumped on every change of this transform or a parent; physics uses it to sync moved bodies.
    uint32_t version() const;
    // Bumped on every change of a transform that carries physics or holds some below it, so that
    // physics can tell at once when nothing it cares about moved.
    static uint32_t physicsChangeCount() { return physicsChanges_; }
    // Marks this transform and its parents as holding a collider or body; it stays marked.
    void MarkPhysics() {
        for (Transform* t = this; t && !t->physics_; t = t->parent_) t->physics_ = true;
    }

private:
    friend class World;
    void Touched() {
        ++localVersion_;
        if (physics_) ++physicsChanges_;
    }
    inline static uint32_t physicsChanges_ = 0;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t localVersion_ = 0;
    bool physics_ = false;
};

} // namespace engine
