// The labels' rich-text tags as the front end draws them: colours, sizes and icons become runs,
// style tags vanish, and anything it does not understand stays text.

#include "app/desktop/RichText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace DesktopTest {
namespace {

using Kav::App::Desktop::ParseRichText;
using Kav::App::Desktop::PlainText;
using Kav::App::Desktop::TextRun;

// A run as a short description: text, "[sprite]", "#rrggbb" when coloured, "@NN%" when sized, "/"
// before a run that starts a line.
std::string Describe(const TextRun& run)
{
    // The parts come in a fixed order, line start, content, colour, size, so a run with all of
    // them reads "/Boss incoming#ffff00@70%". Expected strings must keep that order.
    std::string out = run.NewLine ? "/" : "";
    out += run.IsSprite() ? "[" + run.Sprite + "]" : run.Text;
    if (run.Color) {
        // Seven characters and the terminator. Channels are scaled from 0..1 and rounded to the
        // nearest byte; alpha is left out, which is why the tag #ffffff80 is expected as
        // "#ffffff".
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02x%02x%02x", static_cast<int>(run.Color->R * 255.0f + 0.5f),
                      static_cast<int>(run.Color->G * 255.0f + 0.5f), static_cast<int>(run.Color->B * 255.0f + 0.5f));
        out += hex;
    }
    // A run at exactly the label's size gets no suffix. Adding a half before the cast keeps a
    // product just under 60 from printing as 59.
    if (run.SizeScale != 1.0f)
        out += "@" + std::to_string(static_cast<int>(run.SizeScale * 100.0f + 0.5f)) + "%";
    return out;
}

struct RichCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Runs;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& out, const RichCase& c) { return out << c.Name; }

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

// Comparing whole vectors checks where the text is split as well as what each run holds, so a
// stray empty run fails too.
TEST_P(RichTextTest, SplitsIntoTheRunsItDraws)
{
    std::vector<std::string> described;
    for (const TextRun& run : ParseRichText(GetParam().Text))
        described.push_back(Describe(run));
    EXPECT_EQ(described, GetParam().Runs);
}

// Expected runs are written in Describe's notation. A lone "/" is an empty run that still starts a
// line. In the boss banner the 70% tag inside the 50% one is expected as 70%, not 35%, because a
// size is a share of the label's own size and not of the enclosing tag's. The case names become
// test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RichCase{"PlainTextIsOneRun", "Level 3", {"Level 3"}},
        RichCase{"ColourAppliesUntilItsEnd", "a<color=#FF8000>b</color>c", {"a", "b#ff8000", "c"}},
        RichCase{"NestedColoursReturnToTheOuterOne",
                 "<color=#102030>x<color=#ffffff80>y</color>z</color>",
                 {"x#102030", "y#ffffff", "z#102030"}},
        RichCase{"SizeIsAShareOfTheLabelsSize", "<size=60%>k</size>m", {"k@60%", "m"}},
        RichCase{"SpriteTagsBecomeIcons",
                 "+5 <sprite=0><sprite name=GoldIcon><sprite name=\"GemIcon\">",
                 {"+5 ", "[0]", "[GoldIcon]", "[GemIcon]"}},
        RichCase{"StyleTagsVanish", "<b>Max</b> <i>level</i>", {"Max level"}},
        RichCase{"VerticalOffsetsVanish", "<voffset=0.2em>20</voffset>", {"20"}},
        RichCase{"NamedColoursAreColours", "<color=yellow>Claim</color> <color=\"red\">0x", {"Claim#ffff00", " ", "0x#ff0000"}},
        RichCase{"UnknownOrBrokenTagsStayText",
                 "<wave>a</wave> <color=reddish>b 1<2 <size=x%>",
                 {"<wave>a</wave> <color=reddish>b 1<2 <size=x%>"}},
        RichCase{"AnUnclosedTagIsText", "price <sprite=", {"price <sprite="}},
        RichCase{"LineBreaksStartRuns", "one\ntwo<sprite=1>\n", {"one", "/two", "[1]", "/"}},
        RichCase{"BreakTagsStartRuns", "Awesome!<br><size=40%>I support that", {"Awesome!", "/I support that@40%"}},
        RichCase{"EachBreakOfARowCounts", "a<br><br>b\n\nc", {"a", "/", "/b", "/", "/c"}},
        // The level banner of a boss level, as the run writes it.
        RichCase{"TheBossBannerIsTextWithoutMarkup",
                 "Level 10<size=50%><br><br><color=yellow><size=70%>Boss incoming",
                 {"Level 10", "/@50%", "/Boss incoming#ffff00@70%"}}),
    [](const ::testing::TestParamInfo<RichCase>& info) { return info.param.Name; });

TEST(RichTextPlainTest, DropsTagsAndIconsButKeepsLines)
{
    // The icon leaves nothing behind, but the space before it and the line break after it both
    // stay.
    EXPECT_EQ(PlainText("<color=#ff0000>+12</color> <sprite=1>\n<size=50%>gold</size>"), "+12 \ngold");
}

} // namespace
} // namespace DesktopTest
