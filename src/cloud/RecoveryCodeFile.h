#pragma once
// The recovery code of this device's cloud account, kept in a file of the data directory next to
// the device identity (readable by its owner only, never logged), because the server keeps only
// its hash and tells it in clear only when it makes one. The sign-in (GoogleSignIn) writes it
// when an answer brings a code and reads it back when one does not; main thread only. The file
// names the account the code belongs to, so that a code of another account is never shown.

#include <filesystem>
#include <string>

namespace Kav::Metagame::Cloud {

class RecoveryCodeFile {
public:
    static constexpr const char* FILE_NAME = "cloud-recovery-code";

    // dataDirectory empty: nothing is kept beyond the process.
    explicit RecoveryCodeFile(std::filesystem::path dataDirectory);

    // The code kept for playerId; empty when there is none, it belongs to another account, or
    // the file is damaged.
    std::string Load(const std::string& playerId) const;
    // Replaces the kept code (written to a side file of mode 0600, synced, then renamed over the
    // old one). False with error set when it cannot be written; error never quotes the code.
    bool Store(const std::string& playerId, const std::string& code, std::string& error) const;

private:
    std::filesystem::path m_File;
};

} // namespace Kav::Metagame::Cloud
