#pragma once
// The desktop's games service: the device's identity is a random secret kept in a file of the
// data directory (created on first use, readable by its owner only, never logged). The cloud
// save server maps it to a player account. Authentication answers at once; a file that cannot be
// read or created makes it fail (the game then goes on without cloud saving).

#include "cloud/CloudSaveService.h"

#include <filesystem>
#include <string>

namespace Kav::Metagame::Cloud {

class DeviceIdentity final : public IGamesService {
public:
    static constexpr const char* FILE_NAME = "cloud-identity";
    static constexpr std::size_t SECRET_BYTES = 32;

    explicit DeviceIdentity(std::filesystem::path dataDirectory);

    Eng::Task<bool> AuthenticateAsync() override;
    std::string IdentityToken() const override { return m_Secret; }

    // Reads the secret, creating it when the file is absent; empty with error set on failure.
    static std::string LoadOrCreate(const std::filesystem::path& file, std::string& error);

private:
    std::filesystem::path m_File;
    std::string m_Secret;
};

} // namespace Kav::Metagame::Cloud
