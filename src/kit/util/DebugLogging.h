#pragma once
// The kit's logging calls. The category (or the typed object standing for it) and the context
// object are accepted for the callers' readability and dropped: the message goes unchanged to the
// engine log at the named level. Any thread (the engine log is thread-safe).

#include "kit/util/IDebugLogType.h"

#include <concepts>
#include <exception>
#include <string_view>

namespace Eng {
class Object;
}

namespace KestrovaHelper {

template <class T>
concept DebugLogType = std::derived_from<T, IDebugLogType>;

class DebugLogging {
public:
    DebugLogging() = delete;

    static void Log(std::string_view category, std::string_view message, const Eng::Object* context = nullptr);
    static void LogWarning(std::string_view category, std::string_view message, const Eng::Object* context = nullptr);
    static void LogError(std::string_view category, std::string_view message, const Eng::Object* context = nullptr);
    // The error's what() at exception level.
    static void LogException(const std::exception& error, const Eng::Object* context = nullptr);

    template <DebugLogType T>
    static void Log(const T& /*type*/, std::string_view message, const Eng::Object* context = nullptr)
    {
        Log(std::string_view(), message, context);
    }
    template <DebugLogType T>
    static void LogWarning(const T& /*type*/, std::string_view message, const Eng::Object* context = nullptr)
    {
        LogWarning(std::string_view(), message, context);
    }
    template <DebugLogType T>
    static void LogError(const T& /*type*/, std::string_view message, const Eng::Object* context = nullptr)
    {
        LogError(std::string_view(), message, context);
    }
};

} // namespace KestrovaHelper
