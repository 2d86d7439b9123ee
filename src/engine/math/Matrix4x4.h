/*
 * Declares a 16-float matrix that starts as identity, with builders for transforms and
 * projections, and multiply operations for points, directions and other matrices.
 */
#pragma once
// Column-major 4x4 matrix (glm underneath) for transforms, cameras and skinning.
#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

struct Matrix4x4 {
    // These defaults make an empty initialiser the identity, which identity() relies on.
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // column-major

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up);
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;   // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const; // affine only
    Vector3 MultiplyVector(Vector3 v) const;
    Vector4 operator*(Vector4 v) const;
    // Each column takes four consecutive floats, so row 0 of column 3 is m[12]. Indices are not
    // range checked.
    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
};

} // namespace dg
