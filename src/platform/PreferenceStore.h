#pragma once
// The persistent preference store: integers, floats and strings by key. Every Set is durable
// when it returns. A key holds one value of one type; reading it as another type gives the default.

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Writes are committed as they happen; Save exists for callers that flush at pause or quit.
    virtual void Save() = 0;
};

} // namespace Platform
