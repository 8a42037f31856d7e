/*
 * Builds, combines, inverts and applies the matrices that carry points from object space through
 * world and camera space to clip space. Simple builders start from the identity a default matrix
 * holds and overwrite just the entries that differ, while the product and Perspective start from
 * zero(). Rotate goes through TRS, and View chains Rotate, Translate and Scale, where the order of
 * the factors matters. Points sent through a perspective matrix need MultiplyPoint, which divides
 * by w.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::zero() {
    Matrix4x4 r;
    for (float& v : r.m) v = 0;
    return r;
}

// Column c of the result is a sum of this matrix's columns weighted by the entries of o's column
// c. The sum adds into r, so r must start at zero and not at the default identity.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r = zero();
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) {
            float b = o.m[c * 4 + k];
            for (int row = 0; row < 4; ++row) r.m[c * 4 + row] += m[k * 4 + row] * b;
        }
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    return TRS(Vector3::zero(), q, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Each of the first three columns is a rotated axis times its own scale, so scaling acts before
// rotation. q must have unit length, or these terms no longer describe a pure rotation.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y,
          wz = w * z;
    Matrix4x4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = 2 * (xy + wz) * s.x;
    r.m[2] = 2 * (xz - wy) * s.x;
    r.m[3] = 0;
    r.m[4] = 2 * (xy - wz) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = 2 * (yz + wx) * s.y;
    r.m[7] = 0;
    r.m[8] = 2 * (xz + wy) * s.z;
    r.m[9] = 2 * (yz - wx) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::View(Vector3 position, Quaternion rotation) {
    // The inverse of a rotation and a move, with z flipped into OpenGL's camera space.
    Matrix4x4 inv = Rotate(Quaternion::Inverse(rotation)) * Translate(-position);
    // The flip stands leftmost so that it acts last: a point 5 ahead of an unrotated camera
    // reaches it with z = 5 and leaves with -5.
    return Scale({1, 1, -1}) * inv;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
    float f = 1.0f / std::tan(fovDegrees * 0.5f * Mathf::Deg2Rad);
    Matrix4x4 r = zero();
    r.m[0] = f / aspect;
    r.m[5] = f;
    // With planes at 1 and 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 over w = 1, and z = -3
    // gives 3 over w = 3, so depth runs from -1 to 1.
    r.m[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    r.m[11] = -1;
    r.m[14] = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    return r;
}

// Each axis is scaled to a span of 2 and centred on 0: left 0 and right 4 give x * 0.5 - 1.
// Opposite planes must differ, as their distance is a divisor.
Matrix4x4 Matrix4x4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                                  float farPlane) {
    Matrix4x4 r;
    r.m[0] = 2 / (right - left);
    r.m[5] = 2 / (top - bottom);
    r.m[10] = -2 / (farPlane - nearPlane);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.m[row * 4 + c] = m[c * 4 + row];
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Gauss-Jordan with partial pivoting, in double for headroom.
    double a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) {
            a[row][c] = (*this)(row, c);
            a[row][c + 4] = row == c ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int row = c + 1; row < 4; ++row)
            if (std::fabs(a[row][c]) > std::fabs(a[pivot][c])) pivot = row;
        // The pivot is the largest entry left in this column, so when even that is near zero the
        // matrix counts as singular.
        if (std::fabs(a[pivot][c]) < 1e-12) return zero();
        if (pivot != c)
            for (int k = 0; k < 8; ++k) std::swap(a[c][k], a[pivot][k]);
        double d = a[c][c];
        for (int k = 0; k < 8; ++k) a[c][k] /= d;
        for (int row = 0; row < 4; ++row) {
            if (row == c) continue;
            // Kept in a local because the loop overwrites a[row][c] once k reaches c; d above is
            // held for the same reason.
            double f = a[row][c];
            for (int k = 0; k < 8; ++k) a[row][k] -= f * a[c][k];
        }
    }
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r(row, c) = static_cast<float>(a[row][c + 4]);
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 v = MultiplyPoint3x4(p);
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return w != 0 ? v / w : v;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the last column, so a direction is turned and scaled but never moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

} // namespace engine
