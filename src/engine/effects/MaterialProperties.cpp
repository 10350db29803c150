/*
 * Keeps floats and colours in two separate maps, so the same name can hold one of each.
 */
#include "engine/effects/MaterialProperties.h"

namespace Eng {

void MaterialProperties::SetFloat(std::string_view name, float value)
{
    // The maps' std::less<> compares a string_view directly, so a std::string is built only when a
    // name is first set, not on each later change.
    if (const auto found = m_Floats.find(name); found != m_Floats.end())
        found->second = value;
    else
        m_Floats.emplace(std::string(name), value);
}

float MaterialProperties::GetFloat(std::string_view name, float fallback) const
{
    const auto found = m_Floats.find(name);
    // A missing name is not inserted, so HasFloat stays false after a read.
    return found != m_Floats.end() ? found->second : fallback;
}

void MaterialProperties::SetColor(std::string_view name, Color color)
{
    if (const auto found = m_Colors.find(name); found != m_Colors.end())
        found->second = color;
    else
        m_Colors.emplace(std::string(name), color);
}

Color MaterialProperties::GetColor(std::string_view name, Color fallback) const
{
    const auto found = m_Colors.find(name);
    return found != m_Colors.end() ? found->second : fallback;
}

} // namespace Eng
