#include "cloud/RecoveryCodeFile.h"

#include "engine/DurableFile.h"

#include <unistd.h>

#include <cstdio>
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
    std::string reason;
    if (!Eng::WriteFileDurably(part, playerId + " " + code + "\n", Eng::e_FileAccess::OwnerOnly,
                               Eng::e_FileCreation::Replace, reason) ||
        ::rename(part.c_str(), m_File.c_str()) != 0) {
        ::unlink(part.c_str());
        error = "the recovery code file " + m_File.string() + " cannot be written";
        if (!reason.empty())
            error += ": " + reason;
        return false;
    }
    return true;
}

} // namespace Kav::Metagame::Cloud
