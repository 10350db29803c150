#pragma once
// Where the game keeps its files on this machine (the preference store, logs, analytics lines).
// Hosts call DefaultDataDirectory at start-up unless the user names a folder (--data-dir).

#include <filesystem>
#include <string_view>

namespace Eng {

// The folder below the user's data home that holds the game's files.
inline constexpr std::string_view DATA_FOLDER_NAME = "kav";
// The preference store's file inside the data directory.
inline constexpr std::string_view PREFERENCE_STORE_FILE_NAME = "prefs.sqlite3";

// $XDG_DATA_HOME/kav when that variable holds an absolute path, else $HOME/.local/share/kav
// (the home folder from the user database when HOME is unset). Empty when no home folder is known.
// The folder is not created here.
std::filesystem::path DefaultDataDirectory();

// Whether this process may write to the existing file or folder at path. Root passes permission
// checks whatever the mode, so a file or folder without any write bit counts as read-only for
// everyone: a player who made the save read-only meant it, even when the game runs as root.
bool CanWriteTo(const std::filesystem::path& path);

} // namespace Eng
