#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// A 4×4 matrix stored column by column, as OpenGL takes it: m[column * 4 + row]. Points are
// columns multiplied on the right, so (A * B) * p applies B first.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero();

    float& operator()(int row, int column) { return m[column * 4 + row]; }
    float operator()(int row, int column) const { return m[column * 4 + row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    bool operator==(const Matrix4x4&) const = default;

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Scales, then rotates, then moves: an object's local-to-world placement.
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    // World to camera space for a camera at position, turned by rotation, looking along its +z.
    // Camera space follows OpenGL: the camera looks down -z, so depth in front is -z.
    static Matrix4x4 View(Vector3 position, Quaternion rotation);
    // Camera space to clip space; fov is vertical, in degrees. Depth maps to [-1, 1] between the planes.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane);

    Matrix4x4 transpose() const;
    // The zero matrix when this one has no inverse.
    Matrix4x4 inverse() const;

    // With the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine only: rotation, scale and translation.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
};

} // namespace engine
