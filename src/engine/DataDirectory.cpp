#include "engine/DataDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace Eng {

namespace {

// Relative values are ignored, as the base-directory convention asks: they would depend on the
// working directory of whoever starts the game.
std::filesystem::path AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path HomeDirectory()
{
    if (auto home = AbsoluteFromEnvironment("HOME"); !home.empty())
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        std::filesystem::path path(user->pw_dir);
        if (path.is_absolute())
            return path;
    }
    return {};
}

} // namespace

std::filesystem::path DefaultDataDirectory()
{
    if (auto dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME"); !dataHome.empty())
        return dataHome / DATA_FOLDER_NAME;
    if (auto home = HomeDirectory(); !home.empty())
        return home / ".local" / "share" / DATA_FOLDER_NAME;
    return {};
}

} // namespace Eng
