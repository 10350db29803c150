/*
 * Reads and writes typed preferences in one map, where each key holds a single value of one type
 * at a time. A setter replaces both value and type, and a getter returns the caller's default when
 * the key is missing or holds another type, without converting.
 */
#include "engine/MemoryPreferenceStore.h"

namespace Eng {

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    auto found = m_Values.find(key);
    if (found == m_Values.end())
        return defaultValue;
    // get_if gives null on a type mismatch: after SetFloat("a", 1.0f), GetInt("a", 7) returns 7.
    const auto* value = std::get_if<int32_t>(&found->second);
    return value ? *value : defaultValue;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float defaultValue) const
{
    auto found = m_Values.find(key);
    if (found == m_Values.end())
        return defaultValue;
    const auto* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto found = m_Values.find(key);
    if (found == m_Values.end())
        return std::string(defaultValue);
    const auto* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

// The key is copied into a string because the map must own it.
void MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) { m_Values.insert_or_assign(std::string(key), value); }
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) { m_Values.insert_or_assign(std::string(key), value); }
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value)
{
    m_Values.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return m_Values.find(key) != m_Values.end(); }

void MemoryPreferenceStore::DeleteKey(std::string_view key)
{
    auto found = m_Values.find(key);
    // Erasing end() would be undefined, so a missing key is skipped.
    if (found != m_Values.end())
        m_Values.erase(found);
}

void MemoryPreferenceStore::DeleteAll() { m_Values.clear(); }

} // namespace Eng
