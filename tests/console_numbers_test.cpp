// Numbers to text and back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iomanip>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/program_error.h"
#include "console/screen_text.h"
#include "headless/headless_platform.h"

namespace zel {
namespace {

// Checks number formatting and parsing against expected text. Fixed-width fields are tested twice:
// a short table pins chosen cases, then a reference routine works out the same field from the
// decimal expansion and is compared with formatNumber over a large set of floats. The remaining
// tests cover printing a field at the edge of a line, free-form number text, and reading text back
// into a number.
struct FieldCase {
    const char* format;
    float value;
    const char* text;
};

TEST(NumberFields, RoundOnTheExactDecimalValueAndOverflowWithPercent) {
    const FieldCase cases[] = {
        {"##", 9, " 9"},
        {"###", 7, "  7"},
        {"###.#", 0, "  0.0"},
        {"###.#", 66.66667f, " 66.7"},
        {"###.#", 100, "100.0"},
        {"###", 2.5f, "  3"},  // a half goes away from zero
        {"###.#", 6.25f, "  6.3"},
        {"###.#", 0.35f, "  0.3"},   // stored just below a half
        {"###.#", 99.95f, " 99.9"},  // stored as 99.9499969...
        {"###.#", 0.05f, "  0.1"},   // stored as 0.0500000007...
        {"###.#", 50, " 50.0"},
        {"###", 1000, "%1000"},
        {"##", 100, "%100"},
        {"###.#", 999.96f, "%1000.0"},  // rounding carries past the field
        {"###", -5, " -5"},
        {"##", -12, "%-12"},
        {"###", 0.4f, "  0"},
        // A negative value rounding to zero keeps its sign before the first digit.
        {"###.#", -0.04f, " -0.0"},
        {"##", -0.4f, "-0"},
        {"###", -0.5f, " -1"},
        {"###", -0.0f, "  0"},
        {"###.#", -99.96f, "%-100.0"},
        {"###", 999.5f, "%1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " of " + std::to_string(c.value));
        EXPECT_EQ(formatNumber(c.format, c.value), c.text);
    }
}

// The field's digits from the value's exact decimal expansion, the last
// digit raised where the first one dropped is 5 or more.
std::string exactField(std::string_view format, float value) {
    // Only the three formats used here are told apart; any other string would get width 5 and no
    // decimals.
    const int decimals = format == "###.#" ? 1 : 0;
    const int width = format == "##" ? 2 : format == "###" ? 3 : 5;
    // Widening to double is exact, and a float needs at most 149 decimals, so 160 print it without
    // rounding. The largest takes 39 integer digits, a point and 160 decimals, 200 characters in
    // all.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.160f", std::fabs(static_cast<double>(value)));
    std::string s(buf);
    const auto point = s.find('.');
    std::string digits = s.substr(0, point) + s.substr(point + 1, static_cast<std::size_t>(decimals));
    // The first dropped digit decides alone: 6.25 keeps "62", sees a 5 and becomes "63".
    if (s[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        // The carry ran through every digit. 999.96 keeps "9999", turns to "0000" and gains a
        // leading 1, giving "1000.0", which no longer fits five places.
        if (i < 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[static_cast<std::size_t>(i)];
    }
    while (digits.size() > static_cast<std::size_t>(decimals) + 1 && digits[0] == '0') digits.erase(0, 1);
    if (decimals > 0) digits.insert(digits.end() - decimals, '.');
    // Negative zero does not compare below zero, so it gets no sign, while -0.04 keeps one as
    // "-0.0".
    if (value < 0) digits.insert(digits.begin(), '-');
    // Sign and point count towards the width: "-12" needs three places, so "##" overflows.
    if (static_cast<int>(digits.size()) > width) return "%" + digits;
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

TEST(NumberFields, EveryValueRoundsAsItsExactDecimalExpansion) {
    // Every float near the halves and tenths the fields round at, and a
    // spread over the whole range of magnitudes.
    std::vector<float> values;
    // Steps of 0.05 from -1000 to 1000.
    for (int k = -20000; k <= 20000; ++k) {
        const float at = static_cast<float>(k) / 20.0f;
        float v = at;
        // Going back four floats and then taking nine gives the value itself with four neighbours
        // on either side.
        for (int i = 0; i < 4; ++i) v = std::nextafter(v, -INFINITY);
        for (int i = 0; i < 9; ++i, v = std::nextafter(v, INFINITY)) values.push_back(v);
    }
    std::uint32_t bits = 12345;
    for (int i = 0; i < 200000; ++i) {
        // The fixed seed and wrapping unsigned arithmetic repeat the same bit patterns on each
        // run. Infinities and NaNs are dropped below because their text has no decimal point to
        // split at.
        bits = bits * 1664525u + 1013904223u;
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    // These sit at the edge of 32-bit integers: 2147483520 is the last float below 2^31, and
    // 214748352 and 214748368 lie either side of a tenth of it.
    for (const float big : {2147483520.0f, 2147483648.0f, 214748352.0f, 214748368.0f, 3.4e38f, 1e-40f})
        values.insert(values.end(), {big, -big});
    int wrong = 0;
    for (const float v : values)
        for (const char* format : {"##", "###", "###.#"})
            if (formatNumber(format, v) != exactField(format, v) && ++wrong <= 5)
                ADD_FAILURE() << format << " of " << std::setprecision(9) << v << ": " << formatNumber(format, v)
                              << ", exactly " << exactField(format, v);
    EXPECT_EQ(wrong, 0);
}

TEST(NumberFields, PrintNumberIgnoresTheFitRule) {
    HeadlessPlatform platform;
    Console con(platform);
    // Two columns are left for the three characters "  7", so the blanks end row 4 and the digit
    // starts row 5.
    con.setCursor(4, 39);
    con.printNumber("###", 7, false);
    EXPECT_EQ(rowText(platform.memory(), 0, 4).substr(38), "  ");
    EXPECT_EQ(con.charAt(5, 1), '7');
}

TEST(NumberText, SignPositionThenDigits) {
    EXPECT_EQ(numberToText(0), " 0");
    EXPECT_EQ(numberToText(7), " 7");
    EXPECT_EQ(numberToText(105), " 105");
    EXPECT_EQ(numberToText(-3), "-3");
    EXPECT_EQ(numberToText(0.5f), " .5");
}

TEST(TextNumber, ReadsFromTheStartSkippingBlanksAnywhere) {
    const std::pair<const char*, float> cases[] = {
        {"", 0},    {" 85", 85}, {"8 5", 85}, {"5a", 5}, {"abc", 0},     {"-1", -1}, {"1.5", 1.5f},  {"\t\r\n42", 42},
        {"7,1", 7}, {"+3", 3},   {"2e1", 20}, {"2e", 2}, {".25", 0.25f}, {"-", 0},   {"1 2 3", 123},
    };
    // Reading stops at the first character that cannot continue a number: "7,1" gives 7, and "2e"
    // gives 2 because no exponent digits follow.
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(textToNumber(text), value);
    }
}

TEST(TextNumber, TooLargeIsAnOverflowNotInfinity) { EXPECT_THROW(textToNumber("1e39"), ProgramError); }

}  // namespace
}  // namespace zel
