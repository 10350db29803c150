/*
 * Builds, blends and takes apart rotation quaternions. Euler is a product of three AngleAxis turns
 * and EulerAngles undoes it; RotateTowards measures with Angle and moves with Slerp. q and -q
 * stand for the same rotation, which is why Slerp and Angle both handle a negative dot product.
 */
#include "engine/Math.h"

#include <algorithm>

namespace Eng {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    const Vector3 unit = axis.Normalized();
    // A quaternion holds the half angle: 90 degrees about y gives (0, 0.7071, 0, 0.7071).
    const float half = degrees * DEG_TO_RAD_F * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees)
{
    return AngleAxis(yDegrees, Vector3::Up()) * AngleAxis(xDegrees, Vector3::Right()) *
           AngleAxis(zDegrees, Vector3::Forward());
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    const Vector3 f = forward.Normalized();
    // Normalized gives zero for a vector too short to have a usable direction.
    if (f.SqrMagnitude() == 0.0f)
        return Identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f)
        r = Vector3::Cross(Vector3::Forward(), f).Normalized(); // looking straight up or down
    const Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f to a quaternion.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    // Each branch first solves for a component well away from zero, since the others are divided
    // by it; s is four times that component. With no rotation the trace is 3, s is 4 and w is 1.
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Normalized() const
{
    const float length = std::sqrt(Dot(*this, *this));
    if (length < 1e-8f)
        return Identity();
    return {x / length, y / length, z / length, w / length};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = Clamp01(t);
    float cosine = Dot(a, b);
    // Flipping b keeps its rotation but makes the blend take the shorter way round.
    if (cosine < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    // For nearly equal rotations sinAngle approaches 0, so a normalized linear blend avoids the
    // division.
    if (cosine > 0.9995f) {
        const Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        return q.Normalized();
    }
    const float angle = std::acos(cosine);
    const float sinAngle = std::sin(angle);
    const float wa = std::sin((1.0f - t) * angle) / sinAngle;
    const float wb = std::sin(t * angle) / sinAngle;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    // Rounding can push the dot product past 1, where acos gives NaN.
    const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // acos gives the half angle, hence the factor 2. Rotations less than about 0.16 degrees apart
    // count as equal, so RotateTowards then returns its target.
    return dot > 1.0f - 1e-6f ? 0.0f : std::acos(dot) * 2.0f * RAD_TO_DEG_F;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f)
        return to;
    // With 90 degrees to go and 30 allowed, t is 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::EulerAngles() const
{
    // Inverse of Euler(): q = Ry * Rx * Rz.
    const float sinX = Clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    float ex = std::asin(sinX);
    float ey;
    float ez;
    // With x near 90 or -90 degrees, y and z turn about the same axis, so z is set to 0 and y
    // carries the combined turn.
    if (std::fabs(sinX) > 0.9999f) {
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0.0f;
    } else {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    auto wrap = [](float radians) {
        // fmod keeps the sign, so -30 becomes 330; a tiny negative angle would land on 360 and is
        // folded to 0.
        float degrees = std::fmod(radians * RAD_TO_DEG_F, 360.0f);
        if (degrees < 0.0f)
            degrees += 360.0f;
        return degrees >= 359.9999f ? 0.0f : degrees;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

} // namespace Eng
