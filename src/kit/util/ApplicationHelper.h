#pragma once
// The installed package's build number as text, read once from the OS service and cached (also a
// failed read, which gives the empty text). Main thread.

#include <string>

namespace KestrovaHelper {

class ApplicationHelper {
public:
    ApplicationHelper() = delete;

    // Decimal text of the package's build number; empty when the platform could not tell.
    static std::string BuildNumber();
    // "." + BuildNumber, or empty when there is none.
    static std::string BuildNumberSuffix();

    // Tests: forgets the cached build number.
    static void ResetForTests();
};

} // namespace KestrovaHelper
