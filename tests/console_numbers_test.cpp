// Numbers to text and back.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/program_error.h"
#include "console/screen_text.h"
#include "headless/headless_platform.h"

namespace zel {
namespace {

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

TEST(NumberFields, PrintNumberIgnoresTheFitRule) {
    HeadlessPlatform platform;
    Console con(platform);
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
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(textToNumber(text), value);
    }
}

TEST(TextNumber, TooLargeIsAnOverflowNotInfinity) { EXPECT_THROW(textToNumber("1e39"), ProgramError); }

}  // namespace
}  // namespace zel
