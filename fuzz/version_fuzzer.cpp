// Feeds arbitrary text to the version reader (the operating system's and the game's version
// texts). What it accepts must print back to text that reads as the same version, and the
// comparison must be a consistent order.

#include "FuzzSupport.h"

#include "kit/util/Version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using KestrovaHelper::Version;
    const std::string_view text = KavFuzz::Text(data, size);
    // Two versions from one input: split at the first space.
    const auto space = text.find(' ');
    const auto first = Version::Parse(text.substr(0, space));
    if (!first)
        return 0;
    const auto printed = Version::Parse(first->ToString());
    if (!printed || *printed != *first)
        KavFuzz::Broken("a version does not read back from its own text");
    if (space == std::string_view::npos)
        return 0;
    const auto second = Version::Parse(text.substr(space + 1));
    if (!second)
        return 0;
    if ((*first < *second) == (*second < *first) && *first != *second)
        KavFuzz::Broken("two different versions are not ordered");
    if ((*first < *second) && (*second < *first))
        KavFuzz::Broken("the version order is not antisymmetric");
    return 0;
}
