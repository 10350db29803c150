/*
 * Declares a preference store whose values live in the object and are gone with it.
 */
#pragma once
// The preference store kept in memory, for tests and the simulator's throw-away saves.

#include "platform/PreferenceStore.h"

#include <map>
#include <string>
#include <variant>

namespace Eng {

class MemoryPreferenceStore final : public Platform::IPreferenceStore {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;

    void SetInt(std::string_view key, int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    // Setters take effect in m_Values at once, so there is nothing to flush.
    void Save() override {}

    std::size_t KeyCount() const { return m_Values.size(); }

private:
    using Value = std::variant<int32_t, float, std::string>;
    // std::less<> allows lookup by string_view without building a string; the variant remembers
    // which type was last set.
    std::map<std::string, Value, std::less<>> m_Values;
};

} // namespace Eng
