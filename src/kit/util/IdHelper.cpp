/*
 * Derives the kit's identifiers from the OS service, the save store and an MD5 digest.
 */
#include "kit/util/IdHelper.h"

#include "engine/Log.h"
#include "kit/save/SaveGameHelper.h"
#include "kit/util/Md5.h"
#include "kit/util/OsPlatform.h"

namespace KestrovaHelper {

namespace {

// A different length changes the scheme, so links made with the old one would no longer match
// DeepLinkId.
constexpr std::size_t DEEP_LINK_HASH_LENGTH = 6;

} // namespace

std::string IdHelper::DeviceId()
{
    std::string id = OsPlatform::Os().DeviceId();
    Eng::Log::Info("Android ID: " + id);
    return id;
}

std::string IdHelper::PlayerId() { return SaveGameHelper::GetOrSetString(PLAYER_ID_KEY, DeviceId()); }

std::string IdHelper::DeepLinkId()
{
    return std::string(DEEP_LINK_PREFIX) +
           Md5::HexDigest(OsPlatform::Os().PackageIdentifier()).substr(0, DEEP_LINK_HASH_LENGTH);
}

} // namespace KestrovaHelper
