#include "gameplay/towers/RangeCircle2D.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/effects/LineEffect.h"

#include <string>
#include <vector>

namespace Kav::Gameplay::Towers {

void RangeCircle2D::DrawCircle2D(float radius, int32_t segments)
{
    Eng::LineEffect* line = m_Line.Get();
    if (!line)
        return;
    if (segments < 3) {
        Eng::Log::Warning("Range ring of " + std::to_string(segments) + " segments not drawn");
        return;
    }
    m_Radius = radius;
    std::vector<Eng::Vector3> points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    for (int32_t k = 0; k <= segments; ++k) {
        const float angle = static_cast<float>(k + 1) * 360.0f / static_cast<float>(segments) * Eng::DEG_TO_RAD_F;
        points.emplace_back(std::sin(angle) * radius, std::cos(angle) * radius, 0.0f);
    }
    line->SetUseWorldSpace(false);
    line->SetPositions(std::move(points));
}

} // namespace Kav::Gameplay::Towers
