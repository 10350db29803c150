/*
 * Gives checked access to the line's points and converts them to world space when they are stored
 * in local space.
 */
#include "engine/effects/LineEffect.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace Eng {

void LineEffect::SetPosition(std::size_t index, Vector3 position)
{
    if (index >= m_Positions.size()) {
        Log::Warning("LineEffect on " + GetGameObject().Name() + ": SetPosition(" + std::to_string(index) +
                     ") beyond its " + std::to_string(m_Positions.size()) + " points (ignored)");
        return;
    }
    m_Positions[index] = position;
}

Vector3 LineEffect::GetPosition(std::size_t index) const
{
    // Unlike SetPosition, reading beyond the count is silent and gives the origin.
    return index < m_Positions.size() ? m_Positions[index] : Vector3::Zero();
}

Vector3 LineEffect::WorldPosition(std::size_t index) const
{
    const Vector3 point = GetPosition(index);
    // In local space, that fallback origin becomes the game object's own position.
    return m_UseWorldSpace ? point : GetTransform().TransformPoint(point);
}

} // namespace Eng
