// Choosing a problem type: the "Please Wait!" screen, the line in the
// hand-off file, and the switch to the game with the file closed first.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/menu_world.h"

namespace zel::menu_test {
namespace {

TEST(MenuHandOffTest, EachChoiceWritesItsLineAndStartsTheGame) {
    const struct {
        char key;
        const char* bytes;
    } cases[] = {{'1', "2\r\n"}, {'2', "1\r\n"}, {'3', "0\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("choice ") + c.key);
        MenuWorld w;
        w.platform.recordChanges = true;
        std::optional<std::string> atSwitch;
        bool closedAtSwitch = false;
        w.platform.onExec = [&](std::string_view) {
            atSwitch = w.handOffBytes();
            closedAtSwitch = w.con.openFiles().empty();
        };
        w.keys(std::string(1, c.key));
        const MenuRun r = w.run();
        EXPECT_EQ(r.started, "zelplay");
        EXPECT_EQ(atSwitch, c.bytes);
        EXPECT_TRUE(closedAtSwitch);

        bool digitShown = false;
        for (const Screen& s : w.platform.changes)
            if (s.text(20, 1, 10) == "select->:" + std::string(1, c.key) &&
                s.cells[19][9].attr == makeAttr(1, 0, false) && !s.cursorShown)
                digitShown = true;
        EXPECT_TRUE(digitShown);

        // "Please Wait!" stays in view while the game is loaded.
        const Screen end = Screen::of(w.platform.memory(), 0);
        for (int row = 1; row <= kRows; ++row)
            EXPECT_EQ(end.text(row), row == 10 ? blanks(13) + "Please Wait!" + blanks(15) : blanks(kCols));
        EXPECT_EQ(end.colours(10), "10x13 e0*x12 10x15");
    }
}

// The pupil's folder is removed and made again under its name while the
// menu waits at its prompt (a class's folders reset): the line goes into the
// file in the new folder, where the game looks for it, without a word. A
// folder not there yet at the hand-over is "Disk not Ready" until it is.
TEST(MenuHandOffTest, AFolderMadeAgainWhileTheMenuWaitsGetsTheLine) {
    for (const bool backAtOnce : {true, false}) {
        SCOPED_TRACE(backAtOnce ? "made again at once" : "made again while the message stands");
        MenuWorld w;
        const auto folder = w.dir.path();
        w.platform.onWait = [&](int i) {
            if (i == 0) std::filesystem::remove_all(folder);
            if (i == (backAtOnce ? 0 : 1)) std::filesystem::create_directory(folder);
        };
        w.keys(backAtOnce ? "1" : "1 ");
        const MenuRun r = w.run();
        EXPECT_EQ(r.started, "zelplay");
        EXPECT_EQ(w.handOffBytes(), "2\r\n");
        ASSERT_EQ(w.platform.waits.size(), backAtOnce ? 1u : 2u);
        if (!backAtOnce) {
            EXPECT_EQ(w.platform.waits[1].text(10, 1, 14), "Disk not Ready");
        }
    }
}

}  // namespace
}  // namespace zel::menu_test
