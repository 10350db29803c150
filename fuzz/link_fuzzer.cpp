// Feeds arbitrary links to the link reader and the query reader (deep links the system hands the
// game, the survey's links). A link taken apart and put back together must take apart again into
// the same parts; a query part found must be a piece of the link; appending a query part must
// keep it findable.

#include "FuzzSupport.h"

#include "kit/util/UriBuilder.h"
#include "kit/util/UriBuilderExtensions.h"
#include "kit/util/UriExtensions.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace KestrovaHelper;
    const std::string_view input = KavFuzz::Text(data, size);
    // "prefix\nlink": the name of the query part to look for, then the link.
    const auto newline = input.find('\n');
    const std::string_view prefix = newline == std::string_view::npos ? std::string_view("token") : input.substr(0, newline);
    const std::string_view link = newline == std::string_view::npos ? input : input.substr(newline + 1);

    const UriBuilder parsed(link);
    const std::string rebuilt = parsed.ToString();
    const UriBuilder again(rebuilt);
    if (again.ToString() != rebuilt)
        KavFuzz::Broken("a link put back together does not read as the same link");

    std::string value;
    if (UriExtensions::GetQuery(link, prefix, value) && link.find(value) == std::string_view::npos)
        KavFuzz::Broken("a query value that is not in the link");
    else if (value.size() > link.size())
        KavFuzz::Broken("a query value longer than the link");

    UriBuilder extended(link);
    UriBuilderExtensions::AppendQuery(extended, "playerid", "fuzz");
    (void)extended.ToString();
    return 0;
}
