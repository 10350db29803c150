#pragma once
// The two number formats of every label, written as the custom numeric formats "{0:#,0.##}",
// "{0:0.##}" and "{0:0.#K}" and interpreted here: the float is first taken to
// 7 significant decimal digits (as a single-precision number is formatted), then rounded to the
// shown decimals with halves away from zero, trailing optional zeros dropped, groups of three
// digits separated. Separators come from the process-wide NumberLocale (main thread only).

#include <cstdint>
#include <string>
#include <string_view>

namespace Kav::Core::Systems {

// The device's number conventions. Set once at start-up (or by a test) with FormatNumber::SetLocale.
struct NumberLocale {
    std::string DecimalSeparator = ".";
    std::string GroupSeparator = ",";
};

class FormatNumber {
public:
    static constexpr int32_t c_Bilion = 1000000000;
    static constexpr int32_t c_Milion = 1000000;
    static constexpr int32_t c_Thousand = 1000;
    static constexpr std::string_view c_BilionAdd = "B";
    static constexpr std::string_view c_MilionAdd = "M";
    static constexpr std::string_view c_ThousandAdd = "K";
    static constexpr std::string_view c_NormalFormat = "{0:#,0.##}";
    static constexpr std::string_view c_TwoDecimalFormat = "{0:0.##}";
    static constexpr std::string_view c_LetterFormatStart = "{0:0.#";
    static constexpr std::string_view c_LetterFormatEnd = "}";

    // From a billion up ÷ 1e9 with "B", from a million ÷ 1e6 with "M", from a thousand ÷ 1e3 with
    // "K", below (negative numbers included) no suffix; at most one decimal. 1250 -> "1.3K".
    static std::string LetterFormat(float number);
    // From 1000 up with group separators, below without; at most two decimals. 12345.678 -> "12,345.68".
    static std::string NormalFormat(float number);

    // One float through a format "{0:PATTERN}" (or a bare PATTERN). The subset understood: digit
    // placeholders '0' and '#', ',' between integer placeholders for grouping, one '.', and literal
    // text before or after the placeholders (in quotes if it holds placeholder characters).
    // Sections (';'), percent, per-mille and exponent notations are not supported.
    static std::string Format(std::string_view format, float number);

    static void SetLocale(const NumberLocale& locale);
    static const NumberLocale& GetLocale();
};

} // namespace Kav::Core::Systems
