#pragma once
// Where a host finds the shipped content when the user names no folder: next to an installed
// program (<prefix>/bin/kav reads <prefix>/share/kav/content), else the source tree's content/ that
// the build was configured from, so that programs run from a build folder keep working. Called once
// by each host's main before the start-up.

#include <filesystem>

namespace Kav::App {

// The content folder of an installed program, relative to the program's own folder.
inline constexpr const char* INSTALLED_CONTENT_PATH = "../share/kav/content";
// A folder counts as content when it holds this file (every start-up reads it first).
inline constexpr const char* CONTENT_MARKER_FILE = "core.json";

// The installed content beside `programPath` when it is there, else `sourceTreeContent`.
std::filesystem::path ContentDirectoryFor(const std::filesystem::path& programPath,
                                          const std::filesystem::path& sourceTreeContent);

// ContentDirectoryFor for the running program (its path read from the system).
std::filesystem::path LocateContentDirectory(const std::filesystem::path& sourceTreeContent);

} // namespace Kav::App
