/*
 * Makes the cloud server's random identifiers and secrets, and hashes and compares secret texts.
 * Random bytes come from OpenSSL and leave as lower-case hex or, for recovery codes, as base-32
 * text. A recovery code has a shown form with dashes and a canonical form of 16 characters without
 * them; typed text is brought back to the canonical one. A failure in OpenSSL throws, whereas a
 * malformed code gives an empty string.
 */
#include "server/CloudSecrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace Kav::Server {
namespace {

constexpr std::string_view HEX_DIGITS = "0123456789abcdef";
// Crockford's base-32 alphabet: no I, L, O or U, so a code read aloud or typed is not misread.
constexpr std::string_view RECOVERY_ALPHABET = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t RECOVERY_LENGTH = 16;

std::string ToHex(const unsigned char* bytes, std::size_t count) {
    std::string hex;
    hex.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        hex.push_back(HEX_DIGITS[bytes[i] >> 4]);
        hex.push_back(HEX_DIGITS[bytes[i] & 0x0f]);
    }
    return hex;
}

std::vector<unsigned char> RandomBytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    // The vector starts zero-filled, so carrying on after a failure would hand out a predictable
    // value.
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
        throw std::runtime_error("the random generator failed");
    }
    return bytes;
}

}  // namespace

std::string RandomHex(std::size_t count) {
    const std::vector<unsigned char> bytes = RandomBytes(count);
    return ToHex(bytes.data(), bytes.size());
}

std::string NewPlayerId() { return RandomHex(16); }

std::string NewSessionToken() { return RandomHex(32); }

std::string NewRecoveryCode() {
    // 10 bytes = 80 bits = 16 characters of 5 bits each.
    const std::vector<unsigned char> bytes = RandomBytes(10);
    std::string code;
    unsigned buffer = 0;
    int bits = 0;
    for (unsigned char byte : bytes) {
        // Bits already used stay in the buffer and are shifted out at the top; the mask below
        // hides them. After the first byte 5 of 8 bits are taken and 3 wait, so the second byte
        // makes 11 and yields two characters.
        buffer = (buffer << 8) | byte;
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            code.push_back(RECOVERY_ALPHABET[(buffer >> bits) & 0x1f]);
        }
    }
    return FormatRecoveryCode(code);
}

std::string FormatRecoveryCode(std::string_view canonical) {
    std::string shown;
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            shown.push_back('-');
        }
        shown.push_back(canonical[i]);
    }
    return shown;
}

std::string NormaliseRecoveryCode(std::string_view typed) {
    // Counts separators too, and bounds the work spent on overlong input.
    if (typed.size() > 64) {
        return {};
    }
    std::string code;
    for (char c : typed) {
        if (c == '-' || c == ' ') {
            continue;
        }
        // Upper-casing comes first so that a typed o, i or l also reaches the replacements below.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c == 'O') {
            c = '0';
        } else if (c == 'I' || c == 'L') {
            c = '1';
        }
        if (RECOVERY_ALPHABET.find(c) == std::string_view::npos) {
            return {};
        }
        code.push_back(c);
    }
    if (code.size() != RECOVERY_LENGTH) {
        return {};
    }
    return code;
}

std::string HashSecret(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("hashing failed");
    }
    // SHA-256 fills 32 bytes of the larger array, giving 64 hex digits.
    return ToHex(digest.data(), length);
}

bool SecretsEqual(std::string_view a, std::string_view b) {
    // The lengths of hashes and tokens are public (fixed by their format); only the contents must
    // not leak through the time taken.
    if (a.size() != b.size()) {
        return false;
    }
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace Kav::Server
