/*
 * Does the rotation and matrix arithmetic behind the math types. Angles come in as degrees, become
 * half-angle quaternions and combine by products in which the right-hand factor acts first; TRS
 * bakes such a rotation with scale and translation into a matrix. The rotation formulas expect
 * unit quaternions, and Normalized and Inverse fall back to identity when length or determinant is
 * near zero.
 */
#include "engine/core/math.h"

namespace ke
{

Quat Quat::AngleAxis(float deg, Vec3 axis)
{
    Vec3 a = axis.Normalized();
    // A quaternion holds half the angle: 90 degrees about z gives (0, 0, 0.7071, 0.7071).
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg)
{
    // A turn about z alone (every 2D pose): the z quaternion, bit for bit what the product below gives
    // for zero x and y angles (+0 in x and y, and +0 for a zero sine).
    if (xDeg == 0 && yDeg == 0)
    {
        float h = zDeg * kDeg2Rad * 0.5f;
        return {0.0f, 0.0f, std::sin(h) + 0.0f, std::cos(h)};
    }
    // Rotate about z first, then x, then y: q = qy * qx * qz.
    Quat qx = AngleAxis(xDeg, {1, 0, 0});
    Quat qy = AngleAxis(yDeg, {0, 1, 0});
    Quat qz = AngleAxis(zDeg, {0, 0, 1});
    return qy * qx * qz;
}

static float Wrap360(float deg)
{
    // fmod keeps the sign, so -90 becomes 270. Values within 1e-4 below 360 snap to 0, so a tiny
    // negative angle doesn't read as almost a full turn.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0;
    return r;
}

Vec3 Quat::EulerAngles() const
{
    // Inverse of Euler(): R = Ry * Rx * Rz.
    float sx = 2 * (w * x - y * z);
    // sx is the sine of the x angle; rounding can push it past 1, where asin would give NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) > 0.99999f)
    {
        // Near x = 90 or -90 degrees, y and z turn about the same axis and can't be told apart. z
        // is set to 0 and y takes the whole turn: Euler(90, 30, 10) reads back as about (90, 20,
        // 0).
        ex = std::asin(sx);
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
        ez = 0;
    }
    else
    {
        // asin keeps x between -90 and 90, so Euler(100, 0, 0) reads back as the equal rotation
        // (80, 180, 180).
        ex = std::asin(sx);
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

Quat Quat::Normalized() const
{
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-12f) return Identity();
    return {x / l, y / l, z / l, w / l};
}

Quat operator*(Quat a, Quat b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v)
{
    Vec3 u{q.x, q.y, q.z};
    // Turning (1, 0, 0) by 90 degrees about z: t is (0, 1.414, 0), t * w adds (0, 1, 0) and the
    // last cross adds (-1, 0, 0), giving (0, 1, 0).
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s)
{
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b)
{
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
        {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Mat4 Mat4::Inverse() const
{
    // Affine: invert the 3x3 block and transform the translation.
    const float* a = m;
    float c00 = a[5] * a[10] - a[9] * a[6];
    float c01 = a[9] * a[2] - a[1] * a[10];
    float c02 = a[1] * a[6] - a[5] * a[2];
    float det = a[0] * c00 + a[4] * c01 + a[8] * c02;
    // The determinant shrinks with the cube of a uniform scale: 1e-6 still inverts (1e-18), 1e-7
    // does not (1e-21).
    if (std::fabs(det) < 1e-20f) return Mat4{};
    float id = 1.0f / det;
    Mat4 r;
    r.m[0] = c00 * id;
    r.m[1] = c01 * id;
    r.m[2] = c02 * id;
    r.m[4] = (a[8] * a[6] - a[4] * a[10]) * id;
    r.m[5] = (a[0] * a[10] - a[8] * a[2]) * id;
    r.m[6] = (a[4] * a[2] - a[0] * a[6]) * id;
    r.m[8] = (a[4] * a[9] - a[8] * a[5]) * id;
    r.m[9] = (a[8] * a[1] - a[0] * a[9]) * id;
    r.m[10] = (a[0] * a[5] - a[4] * a[1]) * id;
    r.m[3] = r.m[7] = r.m[11] = 0;
    r.m[15] = 1;
    Vec3 t{a[12], a[13], a[14]};
    // Needs the finished 3x3 block: the new translation is the old one put through it and negated.
    Vec3 it = r.MultiplyVector(t);
    r.m[12] = -it.x;
    r.m[13] = -it.y;
    r.m[14] = -it.z;
    return r;
}

} // namespace ke
