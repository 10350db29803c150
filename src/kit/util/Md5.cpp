/*
 * Hashes the bytes with one OpenSSL call and writes the digest as text.
 */
#include "kit/util/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace KestrovaHelper {

std::string Md5::HexDigest(std::string_view bytes)
{
    // The buffer fits any OpenSSL digest; for MD5 length comes back as 16.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest failed");
    static constexpr char HEX_DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        // Two digits per byte keep leading zeros: 0x0A gives "0a".
        text += HEX_DIGITS[digest[i] >> 4];
        text += HEX_DIGITS[digest[i] & 0xF];
    }
    return text;
}

} // namespace KestrovaHelper
