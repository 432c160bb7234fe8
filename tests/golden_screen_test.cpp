// The screen pictures the tests compare pages with: the run notation, and
// that a picture which differs in one glyph or one colour is reported.
#include "tests/golden_screen.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "console/console.h"
#include "headless/headless_platform.h"

namespace zel {
namespace {

TEST(GoldenScreen, RunNotationIsNormalisedAndMalformedRunsAreNamed) {
    // Equal neighbours are merged and extra blanks dropped, but a blinking and a steady run of the
    // same colours stay apart.
    const std::pair<const char*, const char*> cases[] = {
        {"20 20x3 13", "20x4 13"},
        {"e0*x2 e0x2", "e0*x2 e0x2"},
        {"70x40", "70x40"},
        {" 10x9  20x31 ", "10x9 20x31"},
    };
    for (const auto& [runs, normal] : cases) EXPECT_EQ(normalColourRuns(runs), normal) << runs;
    // In turn: no background, a foreground that is no hex digit, a background above 7, no count, a
    // count of 0, a wrong letter, something after the count, and a second '*'. The rfind from
    // position 0 tests only the start of the result.
    for (const char* bad : {"2", "g0", "28", "20x", "20x0", "20y3", "20x3x", "20**"})
        EXPECT_EQ(normalColourRuns(bad).rfind("malformed", 0), 0u) << bad;
}

// A page of green on black with a blinking "ABC" in row 3 from column 5, together with the picture
// that matches it.
class GoldenScreenPage : public ::testing::Test {
protected:
    GoldenScreenPage() {
        con.setColor(2, 0);
        con.clearScreen();
        con.setCursor(3, 5);
        // Adding 16 to the foreground makes it blink, which the runs show as "41*".
        con.setColor(4 + 16, 1);
        con.printText("ABC", false);
    }
    std::vector<std::string> text() const {
        std::vector<std::string> rows(kRows);
        rows[2] = "    ABC";
        return rows;
    }
    std::vector<std::string> colours() const {
        std::vector<std::string> rows(kRows, "20x40");
        rows[2] = "20x4 41*x3 20x33";
        return rows;
    }
    // The platform must be declared before the console, which is built from it.
    HeadlessPlatform platform;
    Console con{platform};
};

TEST_F(GoldenScreenPage, TheRightPicturePasses) {
    expectScreen(platform.memory(), 0, text(), colours());
    expectScreen(platform.memory(), 0, text(), {});  // text only
    // Columns 4 to 6 hold the last blank before the word, then A and B; C lies outside.
    EXPECT_EQ(colourRuns(platform.memory(), 0, 3, 4, 3), "20 41*x2");
}

// EXPECT_NONFATAL_FAILURE wants exactly one failure containing the given text, so this also holds
// expectScreen to reporting all of a page's differences at once.
TEST_F(GoldenScreenPage, AGlyphOrAColourOffIsReportedWithItsRow) {
    std::vector<std::string> wrongText = text();
    wrongText[2] = "    ABD";
    EXPECT_NONFATAL_FAILURE(expectScreen(platform.memory(), 0, wrongText, colours()), "row 3 text");
    std::vector<std::string> wrongColours = colours();
    wrongColours[2] = "20x4 41x3 20x33";  // not blinking
    EXPECT_NONFATAL_FAILURE(expectScreen(platform.memory(), 0, text(), wrongColours), "row 3 colours");
    EXPECT_NONFATAL_FAILURE(expectScreen(platform.memory(), 0, {"    ABC"}, {}), "1 rows of text, not 25");
}

}  // namespace
}  // namespace zel
