#pragma once
// The kit's one error type: a kit service called out of order (before its set-up, from the wrong
// thread, after shut-down) throws it with a fixed message. Game code calls the kit in the order its
// start-up fixes, so it never sees one in normal play.

#include <stdexcept>
#include <string>

namespace Kestrova {

class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& message) : std::logic_error(message) {}
};

} // namespace Kestrova
