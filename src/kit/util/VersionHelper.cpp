#include "kit/util/VersionHelper.h"

#include "kit/ab/AbHelper.h"
#include "kit/util/ApplicationHelper.h"
#include "kit/util/OsPlatform.h"

#include <optional>

namespace KestrovaHelper {

namespace {

std::optional<std::string> g_OsVersionString;

} // namespace

std::string VersionHelper::VersionString()
{
    return "v" + OsPlatform::Os().ApplicationVersion() + ApplicationHelper::BuildNumberSuffix() +
           AbHelper::ModeHashSuffix();
}

std::string VersionHelper::OsVersionString()
{
    if (!g_OsVersionString)
        g_OsVersionString = OsPlatform::Os().OsReleaseText().value_or(std::string());
    return *g_OsVersionString;
}

Version VersionHelper::OsVersion() { return Version::Parse(OsVersionString()).value_or(Version{}); }

void VersionHelper::ResetForTests() { g_OsVersionString.reset(); }

} // namespace KestrovaHelper
