/*
 * Builds the version texts from the platform, the build number and the A/B mode, and keeps the
 * system release after its first read.
 */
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
    // Appended rather than "v" + ...: GCC 12 warns falsely (-Wrestrict) on the literal-first +.
    std::string version = "v";
    version += OsPlatform::Os().ApplicationVersion();
    // No separator is added here, so each suffix has to bring its own.
    version += ApplicationHelper::BuildNumberSuffix();
    version += AbHelper::ModeHashSuffix();
    return version;
}

std::string VersionHelper::OsVersionString()
{
    // An unset optional means not yet read; an empty text is a finished read.
    if (!g_OsVersionString)
        g_OsVersionString = OsPlatform::Os().OsReleaseText().value_or(std::string());
    return *g_OsVersionString;
}

// "6.8.0-45" fails on the "-" and gives version 0.
Version VersionHelper::OsVersion() { return Version::Parse(OsVersionString()).value_or(Version{}); }

void VersionHelper::ResetForTests() { g_OsVersionString.reset(); }

} // namespace KestrovaHelper
