#pragma once

#include <vector>

#include "engine/core/TypeIdentity.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class LineAlignment { View, TransformZ };
enum class LineTextureMode { Stretch, Tile, DistributePerSegment, RepeatPerSegment };

// A ribbon behind a moving object: at the end of every frame it adds the object's position once it
// has moved minVertexDistance from the last one, and drops points older than `time` seconds of
// game time. With autodestruct, the object is destroyed once the trail has emptied after having
// had points (the object stood still, or stopped emitting, for `time` seconds).
class TrailRenderer : public Renderer {
public:
    float time = 5;
    float minVertexDistance = 0.1f;
    bool autodestruct = false;
    bool emitting = true;
    float widthMultiplier = 1;
    AnimationCurve widthCurve;
    Gradient colorGradient;
    LineAlignment alignment = LineAlignment::View;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(points_.size()); }
    // The zero vector for an index out of range.
    Vector3 GetPosition(int index) const;
    // Starts the trail afresh from where the object is.
    void Clear();
    void AddPosition(Vector3 position);

    void OnEnable() override;
    void OnDisable() override;

    // Brings the trail up to the game time now; called by the render world.
    void Sample(double now);

    static void Reflect(TypeBuilder<TrailRenderer>& t);

private:
    struct Point {
        Vector3 position;
        double born = 0;
    };
    double Now() const;

    std::vector<Point> points_;
    Vector3 lastEmitted_;
    bool hasEmitted_ = false;
    bool hadPoints_ = false;

private:
    friend class RenderWorld;
    int32_t renderSlot_ = -1; // place in the render world's list of its kind
};

} // namespace engine
