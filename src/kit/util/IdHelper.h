#pragma once
// The identities the kit reports: the device's id, the player's id (the device id of the first
// launch, kept in the kit's store) and the deep-link scheme of this package. Main thread; needs
// the OS service installed (OsPlatform) and, for the player id, a running engine for the store.

#include <string>
#include <string_view>

namespace KestrovaHelper {

class IdHelper {
public:
    static constexpr std::string_view PLAYER_ID_KEY = "PlayerIdHelper_PlayerId";
    static constexpr std::string_view DEEP_LINK_PREFIX = "ks";

    IdHelper() = delete;

    // The platform's device id; every read logs it (an identifier, not a secret).
    static std::string DeviceId();
    // The stored player id; the first read stores the device id. Reads the device id every time.
    static std::string PlayerId();
    // "ks" + the first 6 lower-case hexadecimal digits of the MD5 digest of the package
    // identifier: the scheme of the links that lead back into this application.
    static std::string DeepLinkId();
};

} // namespace KestrovaHelper
