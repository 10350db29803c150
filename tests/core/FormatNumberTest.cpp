/*
 * Checks how floats are turned into text: short forms with a K, M or B suffix, grouped numbers
 * with at most two decimals, and numbers laid out by a pattern string. Tables of input and
 * expected text drive the parameterised tests, so a new case is one more table entry. The
 * separators are state shared by all callers, which is why the locale tests have a fixture that
 * puts them back.
 */
#include "core/systems/FormatNumber.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using Kav::Core::Systems::FormatNumber;
using Kav::Core::Systems::NumberLocale;

struct FormatCase {
    // Whole-number literals in the tables compile in braces because a float holds them exactly.
    // 123456789 is not such a value, so that case has to be written as a float literal.
    float Number;
    const char* Expected;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of FormatCase. The
// stream's default six digits apply: 12345678 shows as 1.23457e+07 in a failure.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.Number << " -> \"" << c.Expected << '"'; }

class LetterFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(LetterFormat, Formats) { EXPECT_EQ(FormatNumber::LetterFormat(GetParam().Number), GetParam().Expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LetterFormat,
    testing::Values(FormatCase{999, "999"}, FormatCase{1000, "1K"}, FormatCase{1250, "1.3K"}, FormatCase{1049, "1K"},
                    FormatCase{1050, "1.1K"}, FormatCase{2500000, "2.5M"}, FormatCase{0.25f, "0.3"},
                    FormatCase{1.25f, "1.3"}, FormatCase{0, "0"}, FormatCase{12345678, "12.3M"},
                    FormatCase{1e9f, "1B"}, FormatCase{1.55e9f, "1.6B"}, FormatCase{2.5e12f, "2500B"},
                    // Rounding up to the next thousand does not move to the next suffix.
                    FormatCase{999999, "1000K"}, FormatCase{999.96f, "1000"},
                    // The float's 7-digit decimal value is rounded, not its binary value: 0.35f is
                    // 0.3499999940..., its decimal value 0.3500000.
                    FormatCase{0.35f, "0.4"}, FormatCase{1.05f, "1.1"}, FormatCase{0.05f, "0.1"},
                    FormatCase{0.04f, "0"},
                    // Negative numbers keep the sign and never get a suffix.
                    FormatCase{-1500, "-1500"}, FormatCase{-0.25f, "-0.3"}, FormatCase{-2500000, "-2500000"},
                    // A negative number that rounds to zero is written without a sign.
                    FormatCase{-0.04f, "0"}));

class NormalFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(NormalFormat, Formats) { EXPECT_EQ(FormatNumber::NormalFormat(GetParam().Number), GetParam().Expected); }

// Seven significant digits are kept before grouping, so 123456789.0f ends in 800. Halves round up
// on the decimal value: 2.675f gives 2.68 although its binary value lies just below 2.675.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalFormat,
    testing::Values(FormatCase{12345.678f, "12,345.68"}, FormatCase{7.5f, "7.5"}, FormatCase{3, "3"},
                    FormatCase{1000, "1,000"}, FormatCase{999.5f, "999.5"}, FormatCase{100000000, "100,000,000"},
                    FormatCase{1234567.8f, "1,234,568"}, FormatCase{123456789.0f, "123,456,800"},
                    FormatCase{0.005f, "0.01"}, FormatCase{2.675f, "2.68"}, FormatCase{0.001f, "0"},
                    FormatCase{0.1f, "0.1"}, FormatCase{1.10f, "1.1"},
                    // Below 1000 no group separator, even when rounding reaches 1000.
                    FormatCase{999.999f, "1000"}, FormatCase{-1234.5f, "-1234.5"}, FormatCase{-0.001f, "0"}));

class FormatNumberLocale : public testing::Test {
protected:
    // The locale outlives a test, so without this reset later tests in the same process would see
    // the last separators set here.
    void TearDown() override { FormatNumber::SetLocale(NumberLocale{}); }
};

TEST_F(FormatNumberLocale, DefaultsToPointAndComma)
{
    EXPECT_EQ(FormatNumber::GetLocale().DecimalSeparator, ".");
    EXPECT_EQ(FormatNumber::GetLocale().GroupSeparator, ",");
}

TEST_F(FormatNumberLocale, UsesTheSetSeparators)
{
    FormatNumber::SetLocale(NumberLocale{",", "."});
    EXPECT_EQ(FormatNumber::NormalFormat(12345.678f), "12.345,68");
    EXPECT_EQ(FormatNumber::NormalFormat(1234567), "1.234.567");
    EXPECT_EQ(FormatNumber::LetterFormat(1250), "1,3K");

    // U+202F takes three bytes in UTF-8, so a separator cannot be treated as a single char.
    FormatNumber::SetLocale(NumberLocale{".", "\u202F"});
    EXPECT_EQ(FormatNumber::NormalFormat(12345.678f), "12\u202F345.68");
}

struct PatternCase {
    const char* Format;
    float Number;
    const char* Expected;
};

class FormatNumberPatterns : public testing::TestWithParam<PatternCase> {};

TEST_P(FormatNumberPatterns, Formats)
{
    EXPECT_EQ(FormatNumber::Format(GetParam().Format, GetParam().Number), GetParam().Expected);
}

// A 0 forces a digit (5 becomes 05.0), while # drops one that carries nothing, so 0.4 under #
// gives an empty text. Halves round away from zero: 2.5 to 3 and -2.5 to -3. A quoted # is copied
// as a plain character, and a pattern also works without the {0:...} wrapper.
INSTANTIATE_TEST_SUITE_P(Cases, FormatNumberPatterns,
                         testing::Values(PatternCase{"{0:#,0.00}", 1234.5f, "1,234.50"},
                                         PatternCase{"{0:00.0}", 5, "05.0"}, PatternCase{"0.#", 0.06f, "0.1"},
                                         PatternCase{"{0:#}", 0.4f, ""}, PatternCase{"{0:0}", 2.5f, "3"},
                                         PatternCase{"{0:0}", -2.5f, "-3"}, PatternCase{"{0:x0.#'#'}", 7.25f, "x7.3#"},
                                         PatternCase{"{0:0.##}", 1e-10f, "0"}));

} // namespace
