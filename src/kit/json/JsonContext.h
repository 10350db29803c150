#pragma once
// The state of one serialiser call while it walks a value: its settings, the member lists the
// policy gave per type (asked once per type), and the nesting depth, which is bounded so that
// hostile text or a reference cycle ends in an error instead of exhausting the stack.

#include "kit/json/JsonClassInfo.h"
#include "kit/json/JsonSerializerSettings.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace KestrovaHelper {

// A value that cannot be read from or written to JSON; its text says why and where.
class JsonSerialisationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonContext {
public:
    static constexpr int MAX_DEPTH = 64;

    explicit JsonContext(const JsonSerializerSettings& settings);

    JsonTypeHandling TypeHandling() const { return m_Settings.TypeHandling; }
    bool IncludePrivateVariables() const { return m_Settings.IncludePrivateVariables; }
    const std::vector<JsonProperty>& Properties(const JsonClassInfo& type);

    // Holds one level of nesting for its lifetime.
    class Level {
    public:
        explicit Level(JsonContext& context);
        ~Level() { --m_Context.m_Depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        JsonContext& m_Context;
    };

private:
    JsonSerializerSettings m_Settings;
    std::map<const JsonClassInfo*, std::vector<JsonProperty>> m_Properties;
    int m_Depth = 0;
};

} // namespace KestrovaHelper
