/*
 * Moves a transform along straight segments between random offsets from its start value. The
 * constructor fixes the number of segments and either draws the path or keeps a generator copy to
 * draw it on the first step. Capture has to run before a step or the end is applied, since both
 * build on the start value it stores.
 */
#include "engine/tween/ShakeTween.h"

#include "engine/Transform.h"
#include "platform/Engine.h"

#include <algorithm>
#include <cmath>

namespace Eng {

namespace {

// Bounds the path of a very long shake; beyond it the shakes only get closer together.
constexpr int MAX_SHAKES = 4096;

Vector3 RandomDirection(Platform::IRandom& random)
{
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 360.0f) * DEG_TO_RAD_F;
    const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

// The reverse of `previous`, turned by up to `randomness` degrees in a random direction.
Vector3 NextDirection(Vector3 previous, float randomness, Platform::IRandom& random)
{
    const Vector3 reverse = -previous;
    // A helper nearly parallel to the direction would make the cross product vanish, so steep
    // directions use another axis.
    const Vector3 helper = std::fabs(reverse.y) < 0.9f ? Vector3::Up() : Vector3::Right();
    const Vector3 u = Vector3::Cross(reverse, helper).Normalized();
    const Vector3 v = Vector3::Cross(reverse, u);
    const float around = random.Range(0.0f, 360.0f) * DEG_TO_RAD_F;
    const Vector3 axis = u * std::cos(around) + v * std::sin(around);
    const float turn = random.Range(0.0f, randomness);
    return (Quaternion::AngleAxis(turn, axis) * reverse).Normalized();
}

Vector3 Round(Vector3 value) { return {std::round(value.x), std::round(value.y), std::round(value.z)}; }

} // namespace

ShakeTween::ShakeTween(Transform& transform, e_ShakeChannel channel, const ShakeSettings& settings,
                       Platform::IRandom& random)
    : m_Transform(transform),
      m_Channel(channel),
      m_Snapping(settings.Snapping),
      m_FadeOut(settings.FadeOut),
      m_Strength(settings.Strength)
{
    Duration = settings.Duration;
    Ease = Platform::e_Ease::Linear;
    // A shake of 0.5 s with vibrato 10 gets 5 segments and 6 offsets. The minimum of 2 leaves at
    // least one offset between the zero ends.
    const double wanted = std::round(static_cast<double>(settings.Duration) * std::max(settings.Vibrato, 0));
    m_Shakes = static_cast<int>(std::clamp(wanted, 2.0, static_cast<double>(MAX_SHAKES)));
    m_Randomness = std::clamp(settings.Randomness, 0.0f, 180.0f);
    if (auto* own = dynamic_cast<Random*>(&random)) {
        // The copy must come before Skip, or the path would be drawn from later numbers. With 5
        // segments the 4 inner offsets take 8 draws.
        m_Draws = *own;
        // Two draws for the first direction, two for each turn after it, one number each.
        own->Skip(2 * static_cast<uint32_t>(m_Shakes - 1));
        return;
    }
    DrawPath(random);
}

void ShakeTween::DrawPath(Platform::IRandom& random)
{
    m_Offsets.assign(static_cast<std::size_t>(m_Shakes) + 1, Vector3::Zero());
    Vector3 direction = RandomDirection(random);
    for (int i = 1; i < m_Shakes; ++i) {
        if (i > 1)
            direction = NextDirection(direction, m_Randomness, random);
        // With 5 segments the fade runs 0.8, 0.6, 0.4, 0.2, so the offsets shrink towards the end.
        const float fade = m_FadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(m_Shakes) : 1.0f;
        m_Offsets[static_cast<std::size_t>(i)] = Vector3::Scale(direction, m_Strength) * fade;
    }
}

void ShakeTween::Capture()
{
    m_StartVector = m_Channel == e_ShakeChannel::Scale ? m_Transform.LocalScale() : m_Transform.LocalPosition();
    m_StartRotation = m_Transform.LocalRotation();
}

void ShakeTween::ApplyAt(int64_t, float progress)
{
    // m_Offsets is empty until the path is drawn, and the lines below need at least two entries.
    // Clearing m_Draws keeps later steps and loops on the same path.
    if (m_Draws) {
        DrawPath(*m_Draws);
        m_Draws.reset();
    }
    const float at = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(m_Offsets.size() - 1);
    // At progress 1 `at` equals the last index; capping at size - 2 keeps index + 1 in range and
    // gives within = 1.
    const auto index = std::min(static_cast<std::size_t>(at), m_Offsets.size() - 2);
    const float within = at - static_cast<float>(index);
    Set(Vector3::Lerp(m_Offsets[index], m_Offsets[index + 1], within));
}

void ShakeTween::ApplyEnd(int64_t)
{
    switch (m_Channel) {
    case e_ShakeChannel::Position:
        m_Transform.SetLocalPosition(m_StartVector);
        return;
    case e_ShakeChannel::Rotation:
        m_Transform.SetLocalRotation(m_StartRotation);
        return;
    case e_ShakeChannel::Scale:
        m_Transform.SetLocalScale(m_StartVector);
        return;
    }
}

void ShakeTween::Set(Vector3 offset)
{
    // Snapping rounds the resulting position or scale, but for rotation only the offset, so an
    // uneven start rotation is kept.
    switch (m_Channel) {
    case e_ShakeChannel::Position: {
        const Vector3 position = m_StartVector + offset;
        m_Transform.SetLocalPosition(m_Snapping ? Round(position) : position);
        return;
    }
    case e_ShakeChannel::Rotation:
        m_Transform.SetLocalRotation(m_StartRotation * Quaternion::Euler(m_Snapping ? Round(offset) : offset));
        return;
    case e_ShakeChannel::Scale: {
        const Vector3 scale = m_StartVector + offset;
        m_Transform.SetLocalScale(m_Snapping ? Round(scale) : scale);
        return;
    }
    }
}

} // namespace Eng
