// Links taken apart and rebuilt, query parts appended and looked up.

#include "kit/util/UriBuilder.h"
#include "kit/util/UriBuilderExtensions.h"
#include "kit/util/UriExtensions.h"

#include <gtest/gtest.h>

using KestrovaHelper::UriBuilder;
using KestrovaHelper::UriBuilderExtensions;
using KestrovaHelper::UriExtensions;

namespace {

// Checks links on their way through the kit: looked up for a query value, extended by query parts,
// and split and joined again. UriBuilder holds the parts, AppendQuery changes its query in place,
// and ToString puts the link back together. GetQuery works on a link directly and reports both
// whether the name was found and its value. Most cases sit at the borders between parts, where an
// empty host, query or value must not be mistaken for its neighbour.
TEST(UriExtensionsTest, GetQueryFindsTheFirstPartWithThePrefix)
{
    const struct {
        const char* Link;
        const char* Prefix;
        bool Found;
        const char* Value;
    } CASES[] = {
        {"https://example.com/page?x=1&y=2", "y", true, "2"},
        {"https://example.com/page?x=1&y=2", "x", true, "1"},
        {"https://example.com/page?x=1&y=2", "z", false, ""},
        {"https://example.com/page", "x", false, ""},
        {"https://example.com/page?", "x", false, ""},
        {"ks94ccc1://survey/complete?token=AB12&token=CD34", "token", true, "AB12"},
        {"https://example.com/?xx=1&x=2", "x", true, "2"},      // whole name, not a prefix of one
        {"https://example.com/?X=1", "x", false, ""},           // ordinal: case matters
        {"https://example.com/?x=&y=2", "x", true, ""},         // present but empty
        {"https://example.com/?x=1#y=2", "y", false, ""},       // the fragment is not the query
        {"https://example.com/?a=b=c", "a", true, "b=c"},
    };
    for (const auto& entry : CASES) {
        // Starts with old text to show that GetQuery clears the value when it finds nothing. With
        // "x=" the value is empty too, so only the return value tells the two cases apart.
        std::string value = "stale";
        EXPECT_EQ(UriExtensions::GetQuery(entry.Link, entry.Prefix, value), entry.Found)
            << entry.Link << " " << entry.Prefix;
        EXPECT_EQ(value, entry.Value) << entry.Link << " " << entry.Prefix;
    }
}

TEST(UriBuilderExtensionsTest, AppendQueryJoinsPartsWithAmpersands)
{
    UriBuilder builder("https://survey.example.com/s/abc");
    UriBuilderExtensions::AppendQuery(builder, "a", "1");
    // Query() includes the leading "?", and the next part is joined with "&" and no second "?".
    EXPECT_EQ(builder.Query(), "?a=1");
    UriBuilderExtensions::AppendQuery(builder, "b", "2");
    EXPECT_EQ(builder.Query(), "?a=1&b=2");
    // This form takes a finished "name=value" part and adds it as it is.
    UriBuilderExtensions::AppendQuery(builder, "c=3");
    EXPECT_EQ(builder.ToString(), "https://survey.example.com/s/abc?a=1&b=2&c=3");
}

TEST(UriBuilderExtensionsTest, AppendQueryKeepsALinksExistingQueryAndFragment)
{
    UriBuilder builder("https://survey.example.com/s?lang=en#top");
    UriBuilderExtensions::AppendQuery(builder, "playerid", "0123456789abcdef");
    // The new part goes in before the fragment; placed after "#top" it would belong to the
    // fragment and never be found as a query.
    EXPECT_EQ(builder.ToString(), "https://survey.example.com/s?lang=en&playerid=0123456789abcdef#top");

    // A lone "?" counts as an empty query, so the result must not be "?&a=1".
    UriBuilder bare("https://survey.example.com/s?");
    UriBuilderExtensions::AppendQuery(bare, "a", "1");
    EXPECT_EQ(bare.ToString(), "https://survey.example.com/s?a=1");
}

TEST(UriBuilderTest, TakesLinksApartAndPutsThemBackTogether)
{
    // A link with a host and no path gains "/", so its rebuilt form differs from the input. The
    // port stays part of the host, and mailto has no "//", so its address is the path and the host
    // is empty.
    const struct {
        const char* Link;
        const char* Scheme;
        const char* Host;
        const char* Path;
        const char* Query;
        const char* Rebuilt;
    } CASES[] = {
        {"https://example.com/a/b?x=1", "https", "example.com", "/a/b", "?x=1", "https://example.com/a/b?x=1"},
        {"https://example.com", "https", "example.com", "/", "", "https://example.com/"},
        {"http://example.com:8080/p", "http", "example.com:8080", "/p", "", "http://example.com:8080/p"},
        {"ks94ccc1://survey/complete?token=A", "ks94ccc1", "survey", "/complete", "?token=A",
         "ks94ccc1://survey/complete?token=A"},
        {"mailto:a@b.c?subject=Hi", "mailto", "", "a@b.c", "?subject=Hi", "mailto:a@b.c?subject=Hi"},
    };
    for (const auto& entry : CASES) {
        const UriBuilder uri(entry.Link);
        EXPECT_EQ(uri.Scheme(), entry.Scheme) << entry.Link;
        EXPECT_EQ(uri.Host(), entry.Host) << entry.Link;
        EXPECT_EQ(uri.Path(), entry.Path) << entry.Link;
        EXPECT_EQ(uri.Query(), entry.Query) << entry.Link;
        EXPECT_EQ(uri.ToString(), entry.Rebuilt) << entry.Link;
    }
}

TEST(UriBuilderTest, BuildsALinkFromItsParts)
{
    UriBuilder builder;
    builder.SetScheme("https");
    builder.SetHost("example.com");
    // Given without a leading slash, which the builder adds so that the path does not run into the
    // host name.
    builder.SetPath("privacy");
    builder.SetQuery("lang=de");
    EXPECT_EQ(builder.ToString(), "https://example.com/privacy?lang=de");
    // SetQuery accepts the text with or without "?" and keeps just one.
    builder.SetQuery("?lang=fr");
    EXPECT_EQ(builder.Query(), "?lang=fr");
    // An empty query also drops the "?" from the rebuilt link.
    builder.SetQuery("");
    EXPECT_EQ(builder.ToString(), "https://example.com/privacy");
}

// Found by fuzzing: a link with "//" and no host lost its "//" and read back as another link.
TEST(UriBuilderTest, AnEmptyHostKeepsItsSlashes)
{
    for (const char* link : {"file:///tmp/a", "////", "kav:///survey?token=1", "///"}) {
        const UriBuilder uri(link);
        EXPECT_EQ(uri.Host(), "") << link;
        EXPECT_EQ(uri.ToString(), link);
        // Parses the rebuilt link once more, since equal text alone would not show that the path
        // is read the same way again.
        EXPECT_EQ(UriBuilder(uri.ToString()).Path(), uri.Path()) << link;
    }
}

} // namespace
