#include "gameplay/towers/ScreenRay.h"

#include <cmath>

namespace Kav::Gameplay::Towers {

Eng::Ray ScreenPointToRay(const Eng::CameraPose& camera, float screenWidth, float screenHeight, float x, float y)
{
    const float width = screenWidth > 0.0f ? screenWidth : 1.0f;
    const float height = screenHeight > 0.0f ? screenHeight : 1.0f;
    const float aspect = width / height;
    const float ndcX = 2.0f * x / width - 1.0f;
    const float ndcY = 2.0f * y / height - 1.0f;
    Eng::Ray ray;
    if (camera.Lens.Orthographic) {
        const float size = camera.Lens.OrthographicSize;
        ray.Origin = camera.Position + camera.Rotation * Eng::Vector3(ndcX * size * aspect, ndcY * size, 0.0f);
        ray.Direction = camera.Rotation * Eng::Vector3::Forward();
        return ray;
    }
    const float tanHalf = std::tan(camera.Lens.FieldOfView * 0.5f * Eng::DEG_TO_RAD_F);
    ray.Origin = camera.Position;
    ray.Direction = (camera.Rotation * Eng::Vector3(ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f)).Normalized();
    return ray;
}

} // namespace Kav::Gameplay::Towers
