// Small vector math for the engine: 2D/3D vectors, colours, quaternions and affine 4x4 matrices.
#pragma once

#include <algorithm>
#include <cmath>

namespace ke
{

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// [SECTION] Vec2
struct Vec2
{
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: zero gives infinities or NaN, which is why Normalized tests the
    // length first.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o)
    {
        x += o.x, y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o)
    {
        x -= o.x, y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s)
    {
        x *= s, y *= s;
        return *this;
    }
    // Exact, component by component; use Approximately on the components where rounding matters.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing: (3, 4) gives 25, to be held against a squared
    // distance.
    constexpr float SqrLength() const { return x * x + y * y; }
    /// Unit vector in the same direction; zero stays zero (never NaN).
    Vec2 Normalized() const
    {
        float l = Length();
        return l > 1e-12f ? Vec2{x / l, y / l} : Vec2{};
    }
};
constexpr Vec2 operator*(float s, Vec2 v)
{
    return v * s;
}
constexpr float Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}
// The z part of the 3D cross product: positive when b lies counterclockwise from a with y up, so
// (1, 0) and (0, 1) give 1, and swapping them gives -1.
constexpr float Cross(Vec2 a, Vec2 b)
{
    return a.x * b.y - a.y * b.x;
}
inline float Distance(Vec2 a, Vec2 b)
{
    return (a - b).Length();
}

// [SECTION] Vec3
struct Vec3
{
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected and lands at z = 0; going
    // back takes an explicit xy().
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o)
    {
        x += o.x, y += o.y, z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o)
    {
        x -= o.x, y -= o.y, z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s)
    {
        x *= s, y *= s, z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const
    {
        float l = Length();
        // At or below this length the result is the zero vector, so callers that need a true
        // direction must check for it.
        return l > 1e-12f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};
constexpr Vec3 operator*(float s, Vec3 v)
{
    return v * s;
}
constexpr float Dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters: x cross y is +z, y cross x is -z. The quaternion-vector product relies on this
// sign.
constexpr Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies component by component, as for a per-axis scale; Dot gives the sum of the same
// products.
constexpr Vec3 Scale(Vec3 a, Vec3 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float Distance(Vec3 a, Vec3 b)
{
    return (a - b).Length();
}
// t is not clamped in any of the Lerp overloads: from 0 to 10, t = 1.5 gives 15. Pass t through
// Clamp01 first where overshoot is unwanted.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t)
{
    return a + (b - a) * t;
}
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t)
{
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// [SECTION] Vec4 (shader vectors)
struct Vec4
{
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vec4(Vec3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr Vec3 xyz() const { return {x, y, z}; }
    constexpr bool operator==(const Vec4&) const = default;
};

// [SECTION] Color (linear 0..1 floats, alpha last)
struct Color
{
    // Starts as opaque white, not zero like the vectors, so a default colour leaves another
    // unchanged when multiplied.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Alpha is multiplied too, so two half-transparent colours give an alpha of 0.25.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// From 0xRRGGBB (alpha 1).
    static constexpr Color Hex(unsigned rgb, float alpha = 1)
    {
        // 0xFF8000 gives 255/255 = 1, 128/255 = about 0.502 and 0. Bits above the low 24 are
        // masked off, so alpha comes only from the second argument.
        return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
    }
};
constexpr Color Lerp(Color a, Color b, float t)
{
    // Alpha is blended like the other channels, without weighting the colours by it.
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// [SECTION] Quat (unit rotation)
struct Quat
{
    // w = 1 makes the default the identity rotation; all zeros would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }
    /// Euler angles in degrees, applied z, then x, then y (the convention of scene editors).
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // The axis may have any nonzero length, since it is normalized inside.
    static Quat AngleAxis(float deg, Vec3 axis);
    /// Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    // Flipping the vector part inverts only a unit quaternion; call Normalized first if the length
    // may have drifted.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const;
    // Compares components, not rotations: q and its negation turn vectors the same way but are
    // unequal.
    constexpr bool operator==(const Quat&) const = default;
};
// (a * b) * v equals a * (b * v), so b turns first; swapping the factors generally gives another
// rotation.
Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);

// [SECTION] Mat4 (column-major affine transform)
struct Mat4
{
    // Row r of column c is m[c * 4 + r], which puts the translation in m[12] to m[14]. The default
    // is the identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    Vec3 MultiplyPoint(Vec3 p) const
    {
        // Adds the translation and leaves out the bottom row, so there is no divide by w; this
        // suits affine matrices, not projections.
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    Vec3 MultiplyVector(Vec3 v) const
    {
        // For directions and offsets: translation is left out, but scale still applies, so a unit
        // vector may not stay one.
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    Vec3 Translation() const { return {m[12], m[13], m[14]}; }
    /// Inverse of an affine matrix; identity when singular.
    Mat4 Inverse() const;
};
// b applies first, so a parent's matrix goes on the left of its child's local one.
Mat4 operator*(const Mat4& a, const Mat4& b);

inline float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
inline bool Approximately(float a, float b, float eps = 1e-5f)
{
    // The tolerance is absolute, not relative. From 128 up, neighbouring floats lie more than 1e-5
    // apart, so there the default accepts only equal values; pass a larger eps for big numbers.
    return std::fabs(a - b) <= eps;
}

} // namespace ke
