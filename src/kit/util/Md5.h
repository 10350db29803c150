#pragma once
// MD5 digests as hexadecimal text, for the short identifiers the kit derives from names (the deep
// link scheme, the A/B mode hash). Not for security.

#include <string>
#include <string_view>

namespace KestrovaHelper {

class Md5 {
public:
    Md5() = delete;

    // The 32 lower-case hexadecimal digits of the digest of the bytes. Throws std::runtime_error
    // when the crypto library refuses MD5 (a FIPS-only configuration).
    static std::string HexDigest(std::string_view bytes);
};

} // namespace KestrovaHelper
