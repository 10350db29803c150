/*
 * Builds a mailto link and hands it to the OS service. SendEmail validates and trims its own copy
 * of the address, then escapes the subject and body so that characters such as "&" cannot split
 * the query.
 */
#include "kit/util/EmailHelper.h"

#include "kit/util/OsPlatform.h"

namespace KestrovaHelper {

namespace {

// Bytes above 0x7F fail every range, so UTF-8 text is escaped byte by byte.
bool IsUnreserved(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

} // namespace

bool EmailHelper::ValidateAddress(std::string& address)
{
    if (address.empty())
        return false;
    const auto first = address.find_first_not_of(' ');
    if (first == std::string::npos) {
        address.clear();
        return false;
    }
    address = address.substr(first, address.find_last_not_of(' ') - first + 1);
    return address.find('@') != std::string::npos && address.front() != '@' && address.back() != '@' &&
           address.back() != '.';
}

std::string EmailHelper::EscapeText(std::string_view text)
{
    static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    // The unsigned type keeps the shift below from giving a negative index.
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            escaped += static_cast<char>(c);
        } else if (c == ' ') {
            // Form-encoding writes a space as "+"; a literal "+" is "%2B", so this cannot clash.
            escaped += "%20";
        } else {
            escaped += '%';
            // The high half comes first: byte 0xC3 gives "%C3".
            escaped += HEX_DIGITS[c >> 4];
            escaped += HEX_DIGITS[c & 0xF];
        }
    }
    return escaped;
}

bool EmailHelper::SendEmail(std::string address, std::string_view subject, std::string_view body)
{
    if (!ValidateAddress(address))
        return false;
    return OsPlatform::Os().OpenUrl("mailto:" + address + "?subject=" + EscapeText(subject) +
                                    "&body=" + EscapeText(body));
}

} // namespace KestrovaHelper
