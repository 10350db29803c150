/*
 * The secret is 32 random bytes written as 64 lower-case hex digits on one line of a file.
 * AuthenticateAsync loads or makes it through LoadOrCreate, and IdentityToken hands out the copy
 * kept in memory. A file that opens but does not hold such a line is reported and left untouched.
 */
#include "cloud/DeviceIdentity.h"

#include "engine/DurableFile.h"
#include "engine/Log.h"

#include <array>
#include <fstream>
#include <random>

namespace Kav::Metagame::Cloud {

namespace {

bool IsSecretText(const std::string& text)
{
    if (text.size() != DeviceIdentity::SECRET_BYTES * 2)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

std::string NewSecret()
{
    // std::random_device reads the system's entropy source on this platform.
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string secret;
    for (std::size_t i = 0; i < DeviceIdentity::SECRET_BYTES; ++i) {
        // One draw gives one byte, from its low 8 bits: 0x3a becomes "3a", the high half first.
        const unsigned byte = device() & 0xffu;
        secret += HEX[byte >> 4];
        secret += HEX[byte & 0xfu];
    }
    return secret;
}

} // namespace

DeviceIdentity::DeviceIdentity(std::filesystem::path dataDirectory) : m_File(std::move(dataDirectory) / FILE_NAME) {}

std::string DeviceIdentity::LoadOrCreate(const std::filesystem::path& file, std::string& error)
{
    error.clear();
    {
        std::ifstream in(file);
        if (in) {
            std::string text;
            std::getline(in, text);
            if (IsSecretText(text))
                return text;
            // No new secret is made in its place: the account is mapped to the old one, so a
            // replacement would sign in as another player.
            error = "the device identity file " + file.string() + " is damaged";
            return {};
        }
    }
    std::error_code ignored;
    // A failure here is not reported itself; without the directory the write below fails and gives
    // the reason.
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Created with the owner's rights only, and never over an existing file.
    const std::string secret = NewSecret();
    std::string reason;
    if (!Eng::WriteFileDurably(file, secret + "\n", Eng::e_FileAccess::OwnerOnly, Eng::e_FileCreation::Exclusive,
                               reason)) {
        error = "the device identity file " + file.string() + " cannot be created: " + reason;
        return {};
    }
    return secret;
}

Eng::Task<bool> DeviceIdentity::AuthenticateAsync()
{
    if (m_Secret.empty()) {
        std::string error;
        // Only success is remembered: after a failure m_Secret stays empty and the next call tries
        // the file again.
        m_Secret = LoadOrCreate(m_File, error);
        if (m_Secret.empty())
            Eng::Log::Error("Device sign-in failed: " + error);
    }
    return Eng::Task<bool>::FromResult(!m_Secret.empty());
}

} // namespace Kav::Metagame::Cloud
