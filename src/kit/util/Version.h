#pragma once
// A dotted version number (1 to 4 non-negative whole components, "14", "6.1.0"). Versions
// compare component by component; a version that is a prefix of another is the smaller.

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KestrovaHelper {

struct Version {
    std::vector<int> Components{0};

    // nullopt unless the whole text is 1 to 4 dot-separated decimal numbers.
    static std::optional<Version> Parse(std::string_view text);
    std::string ToString() const;

    auto operator<=>(const Version&) const = default;
    bool operator==(const Version&) const = default;
};

} // namespace KestrovaHelper
