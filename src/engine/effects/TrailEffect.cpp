/*
 * Drops expired points before adding a new one, so an emitting object at rest gets a fresh point
 * once its last has expired.
 */
#include "engine/effects/TrailEffect.h"

#include "engine/Engine.h"

namespace Eng {

void TrailEffect::LateUpdate()
{
    const double now = GetEngine().Time();
    // Runs even when not emitting, so a stopped trail still fades.
    while (!m_Points.empty() && now - m_Points.front().Time > m_Time)
        m_Points.pop_front();
    if (!m_Emitting)
        return;
    const Vector3 position = GetTransform().Position();
    if (m_Points.empty() || Vector3::Distance(m_Points.back().Position, position) >= m_MinVertexDistance)
        m_Points.push_back({position, now});
}

} // namespace Eng
