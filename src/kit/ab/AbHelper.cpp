#include "kit/ab/AbHelper.h"

#include "kit/util/Md5.h"

#include <cctype>

namespace KestrovaHelper {

namespace {

constexpr std::size_t MODE_HASH_LENGTH = 6;

std::optional<std::string> g_ActiveMode;
std::optional<std::string> g_ModeHash; // cached once computed

} // namespace

std::optional<std::string> AbHelper::ModeHash()
{
    if (g_ModeHash)
        return g_ModeHash;
    if (!g_ActiveMode)
        return std::nullopt;
    std::string hash = Md5::HexDigest(*g_ActiveMode).substr(0, MODE_HASH_LENGTH);
    for (char& c : hash)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    g_ModeHash = hash;
    return g_ModeHash;
}

std::string AbHelper::ModeHashSuffix()
{
    const auto hash = ModeHash();
    return hash ? "." + *hash : std::string();
}

void AbHelper::SetActiveModeForTests(std::string modeName)
{
    g_ActiveMode = std::move(modeName);
    g_ModeHash.reset();
}

void AbHelper::ResetForTests()
{
    g_ActiveMode.reset();
    g_ModeHash.reset();
}

} // namespace KestrovaHelper
