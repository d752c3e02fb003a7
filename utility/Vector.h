/*
 * Does component-wise vector arithmetic and composes rotations as quaternions. AngleZ and
 * AngleAxis turn degrees into quaternions of unit length, the product chains them, and Rotate
 * applies the result to a vector. Rotate and Inverse rely on that unit length, and nothing here
 * renormalises after a product.
 */
#pragma once

#include <cmath>

// The engine's small value types with 32-bit float components: 2D and 3D vectors and rotation
// quaternions. Stored data holds them, and the scene uses them for positions and rotations.
namespace Platform {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Compares components exactly, so two computed positions that differ only by rounding are
    // unequal.
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared; the limit must then be squared too.
    float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const {
        float m = Magnitude();
        // Vectors too short to give a reliable direction become zero instead of being divided by a
        // tiny length. (3, 4) has length 5 and gives (0.6, 0.8).
        return m > 1e-5f ? *this / m : Vector2{};
    }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        // Holds t within 0 to 1, so the result stays between a and b; LerpUnclamped goes past
        // them, and t = 1.5 from 0 to 10 gives 15.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
        Vector2 d = target - current;
        float m = d.Magnitude();
        // Returning the target itself lets repeated steps end exactly on it, with no overshoot.
        // The zero test also prevents a division by zero when maxDelta is negative. From (0, 0)
        // towards (3, 4) with maxDelta 2, the step is (0.6, 0.8) * 2 = (1.2, 1.6).
        if (m <= maxDelta || m == 0)
            return target;
        return current + d / m * maxDelta;
    }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    // Not explicit, so a Vector2 can be passed wherever a Vector3 is expected, with z = 0.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

// A default-constructed value is all zeros, which is not a rotation: Rotate would turn every
// finite vector into zero. Start from Identity() for no rotation.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // A rotation about the z axis by `degrees`, counter-clockwise.
    static Quaternion AngleZ(float degrees);
    // The rotation's angle about the z axis in degrees, 0 to 360.
    float ZAngle() const;
    // A rotation by `degrees` about `axis` (normalised here; a zero axis gives no rotation).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation of Euler angles in degrees, applied about the fixed axes z first, then x, then
    // y (the engine's convention): Euler(x, y, z) = AngleAxis(y, Y) * AngleAxis(x, X) * AngleAxis(z, Z).
    static Quaternion Euler(float x, float y, float z);

    // The order matters: in a * b, b is applied first, so (a * b).Rotate(v) equals
    // a.Rotate(b.Rotate(v)) up to rounding.
    Quaternion operator*(const Quaternion& o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 Rotate(Vector3 v) const;
    // This is the conjugate, which equals the inverse only at unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
};

inline Quaternion Quaternion::AngleZ(float degrees) {
    // Quaternions store half the angle, so degrees * pi / 360 is that half in radians: 90 degrees
    // gives pi / 4, and z and w are both about 0.7071.
    float half = degrees * 3.14159265358979f / 360.0f;
    return {0, 0, std::sin(half), std::cos(half)};
}

// Reads only z and w, so it gives the full angle only for rotations purely about z. The doubled
// atan2 lies between -360 and 360; fmod keeps its sign, and a negative result is raised by one
// turn, so AngleZ(-90) reads back as about 270.
inline float Quaternion::ZAngle() const {
    float angle = 2.0f * std::atan2(z, w) * 180.0f / 3.14159265358979f;
    angle = std::fmod(angle, 360.0f);
    return angle < 0 ? angle + 360.0f : angle;
}

inline Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    float length = axis.Magnitude();
    // Written as a negated comparison so that a NaN length also returns the identity.
    if (!(length > 1e-6f))
        return Identity();
    Vector3 unit = axis / length;
    float half = degrees * 3.14159265358979f / 360.0f;
    float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

inline Quaternion Quaternion::Euler(float x, float y, float z) {
    // The rightmost factor acts first. Euler(0, 0, 90) reduces to AngleZ(90), because the other
    // two factors are identities.
    return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

inline Vector3 Quaternion::Rotate(Vector3 v) const {
    // The vector becomes a quaternion with w = 0 and is multiplied by the rotation on the left and
    // its inverse on the right. AngleZ(90) takes (1, 0, 0) to about (0, 1, 0).
    Quaternion p{v.x, v.y, v.z, 0};
    Quaternion r = *this * p * Inverse();
    return {r.x, r.y, r.z};
}

} // namespace Platform
