/*
 * Writes a buffer through a POSIX descriptor and reports success only once write, fsync and close
 * have all succeeded. The first failure sets the error text, and later steps leave it alone.
 */
#include "engine/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Eng {

bool WriteFileDurably(const std::filesystem::path& file, std::string_view bytes, e_FileAccess access,
                      e_FileCreation creation, std::string& error)
{
    const bool ownerOnly = access == e_FileAccess::OwnerOnly;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    flags |= creation == e_FileCreation::Exclusive ? O_EXCL : O_TRUNC;
    if (ownerOnly)
        flags |= O_NOFOLLOW;
    const mode_t mode = ownerOnly ? (S_IRUSR | S_IWUSR) : 0644;
    const int descriptor = ::open(file.c_str(), flags, mode);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    // A file left by an older run may have had other rights.
    bool written = !ownerOnly || ::fchmod(descriptor, mode) == 0;
    if (!written)
        error = std::strerror(errno);
    std::size_t offset = 0;
    while (written && offset < bytes.size()) {
        // A write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at
        // offset 4 with 6 left.
        const ssize_t count = ::write(descriptor, bytes.data() + offset, bytes.size() - offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            error = std::strerror(errno);
            written = false;
        } else {
            offset += static_cast<std::size_t>(count);
        }
    }
    if (written && ::fsync(descriptor) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (::close(descriptor) != 0 && written) {
        error = std::strerror(errno);
        written = false;
    }
    // O_EXCL made sure that this call created the file, so the unlink cannot remove one that was
    // there before.
    if (!written && creation == e_FileCreation::Exclusive)
        ::unlink(file.c_str());
    return written;
}

} // namespace Eng
