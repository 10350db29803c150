/*
 * Turns the OS service's optional package number into text, plain or with a leading dot.
 */
#include "kit/util/ApplicationHelper.h"

#include "kit/util/OsPlatform.h"

#include <optional>

namespace KestrovaHelper {

namespace {

// Unset means not read yet; an empty string means the read gave nothing, and it is not repeated.
std::optional<std::string> g_BuildNumber;

} // namespace

std::string ApplicationHelper::BuildNumber()
{
    if (!g_BuildNumber) {
        const auto number = OsPlatform::Os().PackageBuildNumber();
        g_BuildNumber = number ? std::to_string(*number) : std::string();
    }
    return *g_BuildNumber;
}

std::string ApplicationHelper::BuildNumberSuffix()
{
    const std::string number = BuildNumber();
    return number.empty() ? std::string() : "." + number;
}

void ApplicationHelper::ResetForTests() { g_BuildNumber.reset(); }

} // namespace KestrovaHelper
