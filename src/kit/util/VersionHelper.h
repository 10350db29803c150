#pragma once
// Version texts: the application's version as shown to players and support ("v1.4.0.212.3FA9C1"
// with build number and A/B mode hash), and the operating system's release, read once and cached
// (a failed read gives the empty text, also cached). Main thread.

#include "kit/util/Version.h"

#include <string>

namespace KestrovaHelper {

class VersionHelper {
public:
    VersionHelper() = delete;

    // "v" + application version + ApplicationHelper::BuildNumberSuffix + AbHelper::ModeHashSuffix.
    static std::string VersionString();
    static std::string OsVersionString();
    // OsVersionString as a dotted version; version 0 when it does not read as one.
    static Version OsVersion();

    // Tests: forgets the cached OS release text.
    static void ResetForTests();
};

} // namespace KestrovaHelper
