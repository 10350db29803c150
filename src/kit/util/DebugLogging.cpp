/*
 * Forwards messages to the engine log; the header's typed overloads also end here, with an empty
 * category.
 */
#include "kit/util/DebugLogging.h"

#include "engine/Log.h"

namespace KestrovaHelper {

void DebugLogging::Log(std::string_view, std::string_view message, const Eng::Object*) { Eng::Log::Info(message); }

void DebugLogging::LogWarning(std::string_view, std::string_view message, const Eng::Object*)
{
    Eng::Log::Warning(message);
}

void DebugLogging::LogError(std::string_view, std::string_view message, const Eng::Object*)
{
    Eng::Log::Error(message);
}

// Only the what() text is passed on, not the exception's type.
void DebugLogging::LogException(const std::exception& error, const Eng::Object*) { Eng::Log::Exception(error.what()); }

} // namespace KestrovaHelper
