/*
 * Keeps each object's pose relative to its parent and works out world values by walking up the
 * parent chain whenever they are asked for, with nothing cached. World setters turn their argument
 * into the parent's space and hand it to the local setters, which store it and call Touched so
 * that the version counters move. The parent pointer and the parent's list of children describe
 * the same link from both ends, so SetParent changes them together and then lets the world settle
 * scene and activity.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// An axis scaled to zero cannot be undone, so its inverse is 0: points collapse onto that axis
// instead of turning into infinities or NaN.
Vector3 SafeInverse(Vector3 s) {
    auto inv = [](float v) { return std::fabs(v) < 1e-12f ? 0.0f : 1.0f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
} // namespace

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touched();
}
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Touched();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touched();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies axis by axis and ignores rotations between the levels, so it is only an approximation
// once a rotated child sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// World rotation is parent * local, so the parent's inverse has to be applied on the left to get
// the local part.
void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

// Scale, then rotation, then offset, one level at a time from the inside out. With local position
// 10, no rotation and scale 2, x = 3 becomes 16.
Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes the outermost parent first, then offset, rotation and scale, the exact reverse of
// TransformPoint: 16 goes back to (16 - 10) / 2 = 3.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    return Vector3::Scale(SafeInverse(localScale_),
                          Quaternion::Inverse(localRotation_) * (inParent - localPosition_));
}

Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return Vector3::Scale(SafeInverse(localScale_), Quaternion::Inverse(localRotation_) * inParent);
}

// A Self delta is turned by the world rotation but not scaled, so a move of 1 covers one world
// unit whatever the scale.
void Transform::Translate(Vector3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

// Multiplying on the right turns about the object's own axes and needs no parent; multiplying on
// the left turns about the world's.
void Transform::Rotate(Quaternion q, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 eulers, Space space) {
    Rotate(Quaternion::Euler(eulers), space);
}

void Transform::Rotate(Vector3 axis, float degrees, Space space) {
    Rotate(Quaternion::AngleAxis(degrees, axis), space);
}

// Swings the offset from the point and turns the object by the same angle. Half a turn about y
// around the origin takes (1, 0, 0) to (-1, 0, 0).
void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 dir = target - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A transform cannot become its own ancestor.
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;
    // The world pose has to be read before the link changes, since afterwards it would be derived
    // from the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    // Parents of a marked transform must be marked too, or moving the new parent would not count
    // as a physics change.
    if (physics_ && parent_) parent_->MarkPhysics();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // A world scale of 2 under a parent of scale 4 gives a local scale of 0.5.
        SetLocalScale(Vector3::Scale(ws, SafeInverse(ps)));
    }
    // Needed even when the local values stay as they were, because the new parent alone can change
    // the world pose.
    Touched();
    gameObject().world().OnParentChanged(gameObject());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Takes the first child that matches at each level and does not go back to try a namesake. An
// empty path or a missing name gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so with three children an index of 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr);
}

// Sums wrap around, so compare versions for equality and not for order.
uint32_t Transform::version() const {
    uint32_t v = localVersion_;
    for (const Transform* p = parent_; p; p = p->parent_) v += p->localVersion_ * 2654435761u;
    return v;
}

} // namespace engine
