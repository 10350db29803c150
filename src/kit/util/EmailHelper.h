#pragma once
// E-mail through the platform's mail handler: address checks, text escaping for mailto links and
// the send itself (the player's mail program opens with the message filled in). Main thread.

#include <string>
#include <string_view>

namespace KestrovaHelper {

class EmailHelper {
public:
    EmailHelper() = delete;

    // False when empty. Otherwise trims spaces from both ends (the trimmed text is handed back)
    // and accepts it when it holds "@", neither starts nor ends with "@" and does not end with ".".
    static bool ValidateAddress(std::string& address);
    // URL form-encoding of the UTF-8 text with every space as "%20" (mail programs show "+" as
    // it is). Letters, digits and "-._~" stay; everything else is percent-encoded.
    static std::string EscapeText(std::string_view text);
    // Opens "mailto:" + address + "?subject=" + EscapeText(subject) + "&body=" + EscapeText(body).
    // False for an invalid address (nothing is opened) or when the link handler refused the link.
    static bool SendEmail(std::string address, std::string_view subject, std::string_view body);
};

} // namespace KestrovaHelper
