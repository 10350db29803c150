#pragma once
// Writing a whole file so that it is on the disk when the call returns: the save's export, the
// device's cloud identity and its recovery code. Any thread; no state.

#include <filesystem>
#include <string>
#include <string_view>

namespace Eng {

enum class e_FileAccess {
    Shared,    // created with 0644 (less the umask)
    OwnerOnly, // 0600 whatever the file had before; a link in its place is refused
};

enum class e_FileCreation {
    Replace,   // an existing file is truncated and written again
    Exclusive, // an existing file is left alone and the write fails; a file this call created and
               // could not fill is removed again
};

// All bytes written, flushed to the disk and the file closed; false with error set to the system's
// reason otherwise (the file may then hold part of the bytes).
bool WriteFileDurably(const std::filesystem::path& file, std::string_view bytes, e_FileAccess access,
                      e_FileCreation creation, std::string& error);

} // namespace Eng
