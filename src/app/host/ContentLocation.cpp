#include "app/host/ContentLocation.h"

#include <system_error>

namespace Kav::App {

std::filesystem::path ContentDirectoryFor(const std::filesystem::path& programPath,
                                          const std::filesystem::path& sourceTreeContent)
{
    if (!programPath.empty()) {
        std::error_code error;
        const std::filesystem::path installed =
            (programPath.parent_path() / INSTALLED_CONTENT_PATH).lexically_normal();
        if (std::filesystem::is_regular_file(installed / CONTENT_MARKER_FILE, error))
            return installed;
    }
    return sourceTreeContent;
}

std::filesystem::path LocateContentDirectory(const std::filesystem::path& sourceTreeContent)
{
    // Resolves symbolic links too, so a link to the program in another folder still finds its
    // content.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return ContentDirectoryFor(error ? std::filesystem::path() : program, sourceTreeContent);
}

} // namespace Kav::App
