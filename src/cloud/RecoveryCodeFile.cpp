#include "cloud/RecoveryCodeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace Kav::Metagame::Cloud {

namespace {

constexpr std::size_t MAX_WORD_BYTES = 256;

// One word of the file's line: printable ASCII without spaces (the answer reader has checked the
// code's form already; this only keeps the line readable back).
bool IsWord(const std::string& text)
{
    if (text.empty() || text.size() > MAX_WORD_BYTES)
        return false;
    for (char c : text)
        if (c < 0x21 || c > 0x7e)
            return false;
    return true;
}

} // namespace

RecoveryCodeFile::RecoveryCodeFile(std::filesystem::path dataDirectory)
{
    if (!dataDirectory.empty())
        m_File = std::move(dataDirectory) / FILE_NAME;
}

std::string RecoveryCodeFile::Load(const std::string& playerId) const
{
    if (m_File.empty())
        return {};
    std::ifstream in(m_File);
    std::string storedPlayer;
    std::string code;
    if (!(in >> storedPlayer >> code) || storedPlayer != playerId || !IsWord(code))
        return {};
    return code;
}

bool RecoveryCodeFile::Store(const std::string& playerId, const std::string& code, std::string& error) const
{
    error.clear();
    if (m_File.empty())
        return true;
    if (!IsWord(playerId) || !IsWord(code)) {
        error = "the recovery code of the account is not of the expected form";
        return false;
    }
    std::error_code ignored;
    std::filesystem::create_directories(m_File.parent_path(), ignored);
    const std::filesystem::path part = m_File.string() + ".part";
    // Owner only, as the device identity: with this file and any identity the account is taken.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        error = "the recovery code file " + m_File.string() + " cannot be created: " + std::strerror(errno);
        return false;
    }
    const std::string line = playerId + " " + code + "\n";
    // A side file left by an older run may have had other rights.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                         ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) &&
                         ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(part.c_str(), m_File.c_str()) != 0) {
        ::unlink(part.c_str());
        error = "the recovery code file " + m_File.string() + " cannot be written";
        return false;
    }
    return true;
}

} // namespace Kav::Metagame::Cloud
