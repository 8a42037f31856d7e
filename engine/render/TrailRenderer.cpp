/*
 * Records where an object has been as a list of timed points. Enabling joins the render world,
 * which then calls Sample once per frame to drop old points, add a new one and perhaps destroy the
 * object.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::Clear() {
    points_.clear();
    // Makes the next emitting Sample add a point however little the object has moved.
    hasEmitted_ = false;
    hadPoints_ = false;
}

double TrailRenderer::Now() const {
    return gameObject().world().time().time;
}

void TrailRenderer::AddPosition(Vector3 position) {
    // Stamped with the current time, so the list stays ordered from oldest to newest.
    points_.push_back({position, Now()});
    hadPoints_ = true;
}

void TrailRenderer::OnEnable() {
    RenderWorld::For(gameObject().world()).Add(*this);
}

void TrailRenderer::OnDisable() {
    // Uses Find so that disabling never creates a render world.
    if (RenderWorld* r = RenderWorld::Find(gameObject().world())) r->Remove(*this);
}

void TrailRenderer::Sample(double now) {
    double life = std::isfinite(time) ? std::max(time, 0.0f) : 0.0;
    // Points are in order of birth, so everything before the first live one has expired. With a
    // time of 5, a point born at 2 is kept at 7 and dropped after that.
    auto alive =
        std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born <= life; });
    points_.erase(points_.begin(), alive);

    if (emitting) {
        Vector3 here = transform().position();
        float step = std::max(minVertexDistance, 0.0f);
        // With a distance of 0.1, a move of 0.06 adds nothing, and 0.12 from the same point adds
        // one. lastEmitted_ outlives its point, so an object standing still adds no more and its
        // trail can empty.
        if (!hasEmitted_ || Vector3::Distance(here, lastEmitted_) >= step) {
            points_.push_back({here, now});
            lastEmitted_ = here;
            hasEmitted_ = hadPoints_ = true;
        }
    }
    // hadPoints_ spares an object whose trail has not begun. Clear resets it, so clearing alone
    // does not destroy the object.
    if (autodestruct && hadPoints_ && points_.empty()) gameObject().world().Destroy(&gameObject());
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& t) {
    t.Base<Renderer>()
        .Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("autodestruct", &TrailRenderer::autodestruct)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
        .Field("widthCurve", &TrailRenderer::widthCurve)
        .Field("colorGradient", &TrailRenderer::colorGradient)
        .Field("alignment", &TrailRenderer::alignment)
        .Field("textureMode", &TrailRenderer::textureMode)
        .Method("Clear", &TrailRenderer::Clear);
}

} // namespace engine
