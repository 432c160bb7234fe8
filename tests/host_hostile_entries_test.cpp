// Terminfo entries the host must not trust: strings it fills in with
// numbers that take a string (tiparm would read the number as a pointer)
// or ask for more than it can build, and a read that never ends.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/terminal/parameter_format.h"
#include "host/terminal/terminal_caps.h"
#include "host/terminal/terminal_caps_read.h"
#include "tests/temp_dir.h"

namespace zel {
namespace {

TEST(HostileEntries, ParameterStringsThatTakeAStringOrAHugeFieldAreFound) {
    const std::string string = "takes a string where a number goes";
    const std::string wide = "prints a number in a field wider than 99";
    const struct {
        const char* control;
        std::string whyNot;  // empty: fine
    } cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", ""},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", ""},  // xterm-256color's setaf
        {"\x1bY%p1%' '%+%c%p2%' '%+%c", ""},                                        // vt52's cup
        {"\x1b[%p1%03d;%p2%:-5dH", ""},
        {"100%% %p1%d", ""},
        {"%p1%99d", ""},
        {"\x1b[%p1%s;%p2%dH", string},
        {"\x1b[%p1%d;%p2%sH", string},
        {"%p1%5s", string},
        {"%p1%:-10.3s", string},
        {"%p1%l%d", string},
        {"%?%p1%t%p1%s%;", string},
        {"%p1%100d", wide},
        {"%p1%.999999999d", wide},
        {"%p1%:-99999999999999999999d", wide},
        {"%%s %p1%d", ""},  // a literal %, then an s
        {"%'s'%c", ""},     // the character s
        {"%{115}%c", ""},
    };
    for (const auto& c : cases) {
        const auto fits = numbersOnly(c.control);
        EXPECT_EQ(fits ? "" : fits.failure().reason, c.whyNot) << c.control;
    }
}

// Entries compiled into a folder of the test's own, read through TERMINFO.
class HostileEntryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto source = dir_.path() / "entries.src";
        std::ofstream(source) << R"(zscup|cup takes a string,
	cup=\E[%p1%s;%p2%dH, use=xterm-256color,
zlcup|cup takes a string's length,
	cup=\E[%p1%l%dH, use=xterm-256color,
zwcup|cup prints in a field a billion wide,
	cup=\E[%p1%999999999d;%p2%dH, use=xterm-256color,
zsaf|setaf and setab take strings,
	setaf=\E[3%p1%sm, setab=\E[4%p1%sm, use=xterm-256color,
zp9|cup names a parameter the host does not pass,
	cup=\E[%p1%d;%p2%d;%p9%dH, use=xterm-256color,
)";
        const std::string tic = "tic -x -o '" + dir_.path().string() + "' '" + source.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(tic.c_str()), 0);
        setenv("TERMINFO", dir_.path().c_str(), 1);
    }
    void TearDown() override { unsetenv("TERMINFO"); }

    menu_test::TempDir dir_;
};

TEST_F(HostileEntryFolder, AMotionThatTakesAStringIsRefusedWithItsLine) {
    for (const auto& [term, why] : {
             std::pair{"zscup",
                       "the terminal type zscup has a cursor motion (cup) that takes a string where a number goes"},
             std::pair{"zlcup",
                       "the terminal type zlcup has a cursor motion (cup) that takes a string where a number goes"},
             std::pair{"zwcup",
                       "the terminal type zwcup has a cursor motion (cup) that prints a number in a field wider "
                       "than 99"},
         }) {
        const auto loaded = loadTerminalCaps(term);
        ASSERT_FALSE(loaded) << term;
        EXPECT_EQ(loaded.failure().reason, why);
    }
}

TEST_F(HostileEntryFolder, ColoursThatTakeAStringAreLeftOutAndMotionsGetZeros) {
    const auto colours = loadTerminalCaps("zsaf");
    ASSERT_TRUE(colours) << colours.failure().reason;
    EXPECT_EQ(colours->colours, 0);
    EXPECT_EQ(colours->cursorTo(2, 5), "\x1b[3;6H");
    const auto p9 = loadTerminalCaps("zp9");
    ASSERT_TRUE(p9) << p9.failure().reason;
    EXPECT_EQ(p9->cursorTo(2, 5), "\x1b[2;5;0H");
}

TEST_F(HostileEntryFolder, AnEntryThatNeverComesGivesUpInItsTime) {
    // A FIFO with no writer in the entry's place: opening it waits for ever.
    std::filesystem::create_directories(dir_.path() / "z");
    ASSERT_EQ(mkfifo((dir_.path() / "z" / "zfifo").c_str(), 0600), 0);
    const auto loaded = readTerminalCapsWithin("zfifo", std::chrono::milliseconds(200));
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.failure().reason, "the terminfo entry of the terminal type zfifo was not read within 200 ms");
    // An entry that is there is read as before.
    EXPECT_TRUE(readTerminalCapsWithin("zsaf", std::chrono::seconds(10)));
}

}  // namespace
}  // namespace zel
