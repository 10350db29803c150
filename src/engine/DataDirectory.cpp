#include "engine/DataDirectory.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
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

bool CanWriteTo(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return false;
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    // The owner, group and others bits as they apply to this user, and a read-only file system.
    return ::access(path.c_str(), W_OK) == 0;
}

} // namespace Eng
