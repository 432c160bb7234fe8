// The menu's recovery from faults: the message on the row above the cursor,
// the retry of the failed step after a write-protected folder or a drive
// that is not ready, and the end of the program after any other fault.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/sound/pitch.h"
#include "console/sound/sound_lengths.h"
#include "menu/disk_error_recovery.h"
#include "services/disk_errors.h"
#include "tests/faulty_file_calls.h"
#include "tests/menu_world.h"

namespace zel::menu_test {
namespace {

const std::string kNotReady(diskErrorMessage(kDiskNotReady));
const std::string kWriteProtect(diskErrorMessage(kPermissionDenied));
const std::string kUndefined(diskErrorMessage(kFileNotFound));

TEST(MenuRecoveryTest, MessagesAreTheSystemsOwn) {
    EXPECT_EQ(kNotReady, "Disk not Ready...Insert disk and close    drive door, and type any key: ");
    EXPECT_EQ(kNotReady.size(), 72u);
    EXPECT_EQ(kWriteProtect, "Disk Write Protect...Remove Write Protection, and type any key: ");
    EXPECT_EQ(kWriteProtect.size(), 64u);
    EXPECT_EQ(kUndefined, "Undefined Error...Type any key to return to system :");
    EXPECT_EQ(diskErrorMessage(kDiskFull), kUndefined);
}

// A message printed from column 1 of a row: its first 40 characters there,
// the rest on the next row.
void expectMessageFrom(const Screen& s, int row, const std::string& message) {
    EXPECT_EQ(s.text(row), message.substr(0, 40));
    EXPECT_EQ(s.text(row + 1, 1, static_cast<int>(message.size()) - 40), message.substr(40));
    EXPECT_EQ(s.colours(row), "40*x40");
    EXPECT_TRUE(s.cursorShown);
    EXPECT_EQ(s.cursorRow, row + 1);
    EXPECT_EQ(s.cursorCol, static_cast<int>(message.size()) - 40 + 1);
}

// The screen the menu program was started from, with the cursor at the top.
void drawEarlierScreen(Console& con) {
    con.setColor(7, 0);
    con.selectTextScreen();
    con.clearScreen();
    con.setCursor(5, 1);
    con.printText("from before", false);
    con.setCursor(1, 1);
}

// Creating the file at start-up fails twice: the message stands on the top
// row itself (there is none above it) over the screen the program was
// started from, and after the second key the menu comes up normally.
TEST(MenuRecoveryTest, CreatingTheFileIsRetriedUntilTheFolderCanBeWritten) {
    struct Case {
        const char* what;
        bool folderMissing;
        int openFailures;
        const std::string& message;
    };
    const Case cases[] = {
        {"drive not ready: the folder is not there", true, 0, kNotReady},
        {"write-protected: the folder refuses", false, 2, kWriteProtect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld w;
        FaultyFileCalls calls;
        calls.openFault = {c.openFailures, EACCES};
        const auto drive = w.dir.path() / "drive";
        if (c.folderMissing) {
            w.platform.setWorkDir(drive.string());
            w.platform.onWait = [&](int i) {
                if (i == 1) std::filesystem::create_directory(drive);
            };
        }
        drawEarlierScreen(w.con);
        // Each key half a second after the message, when its tone is over.
        w.platform.scriptKey(keys::kSpace, 500);
        w.platform.scriptKey(keys::kSpace, 500);
        w.keys("4");
        const MenuRun r = w.run(calls);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.started, "");
        ASSERT_EQ(w.platform.waits.size(), 3u);  // message, message, prompt
        for (int i : {0, 1}) {
            const Screen& s = w.platform.waits[i];
            expectMessageFrom(s, 1, c.message);
            EXPECT_EQ(s.text(5, 1, 11), "from before");  // nothing drawn before the file exists
        }
        EXPECT_EQ(w.platform.waits[2].text(20, 1, 9), "select->:");
        // One short high tone for each fault, as its message appears.
        const SoundEntry tone{speakerDivisor(3000), static_cast<std::uint16_t>(toneSoundTicks(3))};
        ASSERT_EQ(w.platform.soundLog().size(), 2u);
        for (int i : {0, 1}) {
            EXPECT_EQ(w.platform.soundLog()[i].entry, tone);
            // It sounds while the message waits for its key.
            EXPECT_GE(w.platform.soundLog()[i].atNs, w.platform.waits[i].ns);
            EXPECT_LT(w.platform.soundLog()[i].atNs, w.platform.waits[i].ns + 500'000'000);
        }
        EXPECT_EQ(fileBytes((c.folderMissing ? drive : w.dir.path()) / kHandOffName), "");
        EXPECT_EQ(w.platform.workDirEntries(), 2);  // by its path, before each new attempt
    }
}

// After "Please Wait!" the cursor stands at row 11, column 1: the message
// covers the text from row 10, the erase covers rows 10 and 11, and after
// the retry the screen stays empty for the game to draw on.
TEST(MenuRecoveryTest, AFaultAtTheWriteOrTheSwitchIsRetriedOverThePleaseWaitScreen) {
    struct Case {
        const char* what;
        bool failWrite;
        const std::string& message;
    };
    const Case cases[] = {
        {"the write meets a read-only file system", true, kWriteProtect},
        {"the game's drive is not ready", false, kNotReady},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld w;
        FaultyFileCalls calls;
        if (c.failWrite) calls.writeFault = {1, EROFS};
        bool failSwitch = !c.failWrite;
        w.platform.onExec = [&](std::string_view) {
            if (std::exchange(failSwitch, false)) throw ProgramError(kDiskNotReady);
        };
        w.keys("1 ");
        const MenuRun r = w.run(calls);
        EXPECT_EQ(r.started, "zelplay");
        EXPECT_EQ(w.handOffBytes(), "2\r\n");
        ASSERT_EQ(w.platform.waits.size(), 2u);
        expectMessageFrom(w.platform.waits[1], 10, c.message);

        const Screen end = Screen::of(w.platform.memory(), 0);
        EXPECT_TRUE(end.blank());
        EXPECT_EQ(end.cursorRow, 11);
        EXPECT_EQ(end.cursorCol, 1);
        EXPECT_FALSE(end.cursorShown);
    }
}

// Any other fault: the message, one key, and the end; nothing is erased and
// nothing retried.
TEST(MenuRecoveryTest, AnyOtherFaultEndsTheProgramAfterOneKey) {
    struct Case {
        const char* what;
        bool gameMissing;
        int fullDiskWrites;
        bool nameTaken;
        int messageRow;
        const char* report;
    };
    const Case cases[] = {
        {"the game program is not beside the menu", true, 0, false, 10, "File not found"},
        {"the disk is full", false, 1, false, 10, "Disk full"},
        {"a folder stands under the file's name", false, 0, true, 1, "Path/File access error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld w;
        FaultyFileCalls calls;
        calls.writeFault = {c.fullDiskWrites, ENOSPC};
        if (c.gameMissing) w.platform.setProgramMissing("zelplay");
        if (c.nameTaken) std::filesystem::create_directory(w.handOffPath());
        w.keys("2 4");
        const MenuRun r = w.run(calls);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.started, "");
        EXPECT_TRUE(w.platform.programsStarted().empty());
        EXPECT_EQ(w.platform.fatalReport(), c.report);  // after the terminal is restored
        EXPECT_FALSE(w.platform.scriptDone());          // the key after the one that ended it was never read

        const Screen end = Screen::of(w.platform.memory(), 0);
        EXPECT_EQ(end.text(c.messageRow), kUndefined.substr(0, 40));
        EXPECT_EQ(end.text(c.messageRow + 1, 1, 12), kUndefined.substr(40));
        EXPECT_EQ(calls.writeFault.calls, c.nameTaken ? 0 : 1);
        // Nothing retried: the folder is entered again only before the
        // hand-over, which a name taken never reaches.
        EXPECT_EQ(w.platform.workDirEntries(), c.nameTaken ? 0 : 1);
        if (c.gameMissing) {
            EXPECT_EQ(w.handOffBytes(), "1\r\n");  // closed before the game was looked for
        }
    }
}

// A fault while the recovery itself runs is not taken by it again: the
// program stops with the fatal-error stop.
TEST(MenuRecoveryTest, AFaultInsideTheRecoveryGoesToTheFatalStop) {
    MenuWorld w;
    w.platform.setWorkDir((w.dir.path() / "gone").string());
    w.platform.onWait = [](int i) {
        if (i == 0) throw ProgramError(kDiskNotReady);
    };
    w.keys(" ");
    const MenuRun r = w.run();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(w.platform.fatalReport(), "Disk not ready");
    ASSERT_EQ(w.platform.waits.size(), 2u);  // the recovery's key, then the fatal stop's
    const Screen& s = w.platform.waits[1];
    bool hitAnyKey = false;
    for (int row = 1; row <= kRows; ++row) hitAnyKey |= s.text(row, 1, 31) == "Hit any key to return to system";
    EXPECT_TRUE(hitAnyKey);
}

}  // namespace
}  // namespace zel::menu_test
