/*
 * Keeps clip lengths in a sorted map that is searched by string_view, so setting a length builds a
 * std::string only for a name not yet stored.
 */
#include "engine/audio/AudioClipLibrary.h"

namespace Eng {

void AudioClipLibrary::SetLength(std::string_view clip, float seconds)
{
    // The comparison is false for NaN as well, so NaN is stored as 0.
    const float length = seconds > 0.0f ? seconds : 0.0f;
    if (const auto found = m_Lengths.find(clip); found != m_Lengths.end())
        found->second = length;
    else
        m_Lengths.emplace(std::string(clip), length);
}

void AudioClipLibrary::SetTable(Table table)
{
    m_Lengths.clear();
    for (const auto& [clip, seconds] : table)
        SetLength(clip, seconds);
}

std::optional<float> AudioClipLibrary::Length(std::string_view clip) const
{
    const auto found = m_Lengths.find(clip);
    if (found == m_Lengths.end())
        return std::nullopt;
    return found->second;
}

} // namespace Eng
