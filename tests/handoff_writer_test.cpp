// The menu's side of the hand-off file: what reaches the disk, and when.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/program_error.h"
#include "headless/headless_platform.h"
#include "services/disk_errors.h"
#include "services/handoff.h"
#include "tests/faulty_file_calls.h"
#include "tests/temp_dir.h"

namespace zel {
namespace {

using menu_test::fileBytes;
using menu_test::TempDir;

struct HandOffWriterTest : ::testing::Test {
    TempDir dir;
    HeadlessPlatform platform;
    Console con{platform};
    FaultyFileCalls calls;
    void SetUp() override { platform.setWorkDir(dir.path().string()); }
    std::optional<std::string> bytes() const { return fileBytes(dir.path() / kHandOffName); }
    std::vector<std::string> namesInFolder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    int codeOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const ProgramError& e) {
            return e.code();
        }
        return 0;
    }
};

TEST_F(HandOffWriterTest, CreatingEmptiesTheNameAndWritingLeavesOneLineOnTheDisk) {
    {
        std::ofstream old(dir.path() / kHandOffName, std::ios::binary);
        old << "1\r\nleft over from before";
    }
    auto file = createHandOff(con, calls);
    EXPECT_EQ(bytes(), "");
    writeHandOff(*file, 2);
    EXPECT_EQ(bytes(), "2\r\n");  // on the disk before the file is closed
    EXPECT_EQ(calls.syncFault.calls, 1);
    writeHandOff(*file, 0);  // carried out again: still one line
    EXPECT_EQ(bytes(), "0\r\n");
}

TEST_F(HandOffWriterTest, ShortWritesAreCarriedOnToTheEnd) {
    calls.writeChunk = 1;
    auto file = createHandOff(con, calls);
    writeHandOff(*file, 1);
    EXPECT_EQ(bytes(), "1\r\n");
    EXPECT_EQ(calls.writeFault.calls, 3);
}

TEST_F(HandOffWriterTest, TheFileIsClosedOnExecAndBySwitchingPrograms) {
    auto file = createHandOff(con, calls);
    ASSERT_GE(calls.lastFd, 0);
    EXPECT_TRUE(::fcntl(calls.lastFd, F_GETFD) & FD_CLOEXEC);
    EXPECT_FALSE(con.openFiles().empty());
    writeHandOff(*file, 2);
    EXPECT_THROW(con.runProgram("zelplay"), ProgramSwitched);
    EXPECT_TRUE(con.openFiles().empty());
    EXPECT_FALSE(file->isOpen());
    EXPECT_EQ(calls.closeFault.calls, 1);
    EXPECT_EQ(bytes(), "2\r\n");
}

// A write or sync that fails is reported at the write; the next write
// starts from an empty file, so a retry never leaves two lines.
TEST_F(HandOffWriterTest, AFailedWriteIsReportedThereAndARetryLeavesOneLine) {
    struct Case {
        const char* what;
        FaultyFileCalls::Fault FaultyFileCalls::*fault;
        int osError;
        int code;
    };
    const Case cases[] = {
        {"write, disk gone", &FaultyFileCalls::writeFault, EIO, kDiskNotReady},
        {"write, read-only", &FaultyFileCalls::writeFault, EROFS, kPermissionDenied},
        {"sync, device error", &FaultyFileCalls::syncFault, EIO, kDiskNotReady},
        {"write, disk full", &FaultyFileCalls::writeFault, ENOSPC, kDiskFull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultyFileCalls faulty;
        (faulty.*c.fault).times = 1;
        (faulty.*c.fault).osError = c.osError;
        faulty.writeChunk = 2;  // the failed attempt may already have written a part
        auto file = createHandOff(con, faulty);
        EXPECT_EQ(codeOf([&] { writeHandOff(*file, 1); }), c.code);
        EXPECT_FALSE(file->isOpen());
        writeHandOff(*file, 1);
        EXPECT_EQ(bytes(), "1\r\n");
        EXPECT_EQ(faulty.openFault.calls, 2);
        file->close();
    }
}

TEST_F(HandOffWriterTest, AFailedCloseIsReportedAndTheFileLeavesTheOpenFiles) {
    calls.closeFault = {1, EIO};
    auto file = createHandOff(con, calls);
    writeHandOff(*file, 0);
    EXPECT_EQ(codeOf([&] { file->close(); }), kDiskNotReady);
    EXPECT_TRUE(con.openFiles().empty());
    EXPECT_NO_THROW(file->close());  // never closed twice
    EXPECT_EQ(calls.closeFault.calls, 1);
}

TEST_F(HandOffWriterTest, CreatingFailsWithTheFaultOfTheFolder) {
    platform.setWorkDir((dir.path() / "gone").string());
    EXPECT_EQ(codeOf([&] { createHandOff(con, calls); }), kDiskNotReady);
    platform.setWorkDir(dir.path().string());
    calls.openFault = {1, EACCES};
    EXPECT_EQ(codeOf([&] { createHandOff(con, calls); }), kPermissionDenied);
    EXPECT_TRUE(con.openFiles().empty());

    // The new file cannot be put in place. Another user's file in a folder
    // with the sticky bit, a read-only remount meanwhile: the old file, a
    // plain one this user may write, is emptied where it stands. A device
    // that fails: the fault is the rename's and the old file stays as it
    // was. Either way the new file is gone again.
    const struct {
        int osError;
        int code;
        const char* left;
    } renameCases[] = {
        {EPERM, 0, ""},
        {EROFS, 0, ""},
        {EIO, kDiskNotReady, "1\r\n"},
    };
    for (const auto& c : renameCases) {
        SCOPED_TRACE(c.osError);
        std::ofstream(dir.path() / kHandOffName, std::ios::binary) << "1\r\n";
        calls.renameFault = {1, c.osError};
        std::unique_ptr<HandOffWriter> file;
        EXPECT_EQ(codeOf([&] { file = createHandOff(con, calls); }), c.code);
        EXPECT_EQ(bytes(), c.left);
        EXPECT_EQ(namesInFolder(), std::vector<std::string>{kHandOffName});
        EXPECT_EQ(con.openFiles().empty(), c.code != 0);
        if (file) writeHandOff(*file, 2);
        EXPECT_EQ(bytes(), c.code == 0 ? "2\r\n" : c.left);
    }
}

// A link under the name, put there by mistake or by someone else with write
// access to the folder, is replaced by the menu's own new file: the file it
// points to keeps its bytes, a dangling link's target is never created, and
// the folder holds nothing but the hand-off file afterwards. Real links in
// a real folder; as root, too, where permissions would not stop the write.
TEST_F(HandOffWriterTest, ALinkUnderTheNameIsReplacedAndWhatItPointsToKeepsItsBytes) {
    TempDir elsewhere;
    const auto name = dir.path() / kHandOffName;
    const auto target = elsewhere.path() / "precious.txt";
    const std::string precious = "a pupil's work, not to be lost\n";
    enum class Link { Symbolic, Hard, Dangling, SymbolicToFolder, SymbolicChain };
    const struct {
        const char* what;
        Link link;
    } cases[] = {
        {"symbolic link to a file elsewhere", Link::Symbolic},
        {"hard link to a file elsewhere", Link::Hard},
        {"dangling symbolic link", Link::Dangling},
        {"symbolic link to a folder", Link::SymbolicToFolder},
        {"link to a link to a file", Link::SymbolicChain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(elsewhere.path() / "folder");
        std::filesystem::remove(elsewhere.path() / "middle");
        std::filesystem::remove(name);
        std::filesystem::remove(target);
        if (c.link != Link::Dangling) std::ofstream(target, std::ios::binary) << precious;
        switch (c.link) {
            case Link::Symbolic:
            case Link::Dangling: std::filesystem::create_symlink(target, name); break;
            case Link::Hard: std::filesystem::create_hard_link(target, name); break;
            case Link::SymbolicToFolder:
                std::filesystem::create_directory(elsewhere.path() / "folder");
                std::filesystem::create_directory_symlink(elsewhere.path() / "folder", name);
                break;
            case Link::SymbolicChain:
                std::filesystem::create_symlink(target, elsewhere.path() / "middle");
                std::filesystem::create_symlink(elsewhere.path() / "middle", name);
                break;
        }

        auto file = createHandOff(con, calls);
        const auto targetNow = [&] { return fileBytes(target); };
        struct stat st {};
        ASSERT_EQ(::lstat(name.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(bytes(), "");
        writeHandOff(*file, 2);
        file->close();
        EXPECT_EQ(bytes(), "2\r\n");
        if (c.link == Link::Dangling) {
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
        } else {
            EXPECT_EQ(targetNow(), precious);
        }
        if (c.link == Link::SymbolicToFolder) {
            EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path() / "folder"));
        }
        EXPECT_EQ(namesInFolder(), std::vector<std::string>{kHandOffName});
    }
}

// Between the file's creation and the write (the menu waiting at its
// prompt) the file leaves the folder or something else takes its name: the
// line goes into a file made afresh under the name, where the game looks,
// and never through what was put there. A folder removed and not made
// again is "Disk not Ready" until it is back.
TEST_F(HandOffWriterTest, TheLineGoesUnderTheNameWhateverTookItMeanwhile) {
    TempDir elsewhere;
    const auto name = dir.path() / kHandOffName;
    const auto precious = elsewhere.path() / "precious";
    const struct {
        const char* what;
        std::function<void()> change;
        bool folderGone;
    } cases[] = {
        {"the folder removed and made again",
         [&] {
             std::filesystem::remove_all(dir.path());
             std::filesystem::create_directory(dir.path());
         },
         false},
        {"the folder moved away and another made under its name",
         [&] {
             std::filesystem::rename(dir.path(), elsewhere.path() / "moved");
             std::filesystem::create_directory(dir.path());
         },
         false},
        {"the file removed", [&] { std::filesystem::remove(name); }, false},
        {"another file renamed over it",
         [&] {
             std::ofstream(dir.path() / "other", std::ios::binary) << "keep\n";
             std::filesystem::rename(dir.path() / "other", name);
         },
         false},
        {"a symbolic link in its place",
         [&] {
             std::filesystem::remove(name);
             std::filesystem::create_symlink(precious, name);
         },
         false},
        {"a hard link to a file elsewhere in its place",
         [&] {
             std::filesystem::remove(name);
             std::filesystem::create_hard_link(precious, name);
         },
         false},
        {"the folder removed", [&] { std::filesystem::remove_all(dir.path()); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(elsewhere.path() / "moved");
        std::filesystem::remove(name);
        std::ofstream(precious, std::ios::binary) << "keep\n";
        auto file = createHandOff(con, calls);
        c.change();
        if (c.folderGone) {
            EXPECT_EQ(codeOf([&] { writeHandOff(*file, 1); }), kDiskNotReady);
            EXPECT_FALSE(std::filesystem::exists(dir.path()));  // nothing made on the way
            std::filesystem::create_directory(dir.path());
        }
        writeHandOff(*file, 1);
        file->close();
        EXPECT_EQ(bytes(), "1\r\n");
        EXPECT_EQ(namesInFolder(), std::vector<std::string>{kHandOffName});
        EXPECT_EQ(fileBytes(precious), "keep\n");
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(name)));
    }
    // Left where it was, the file is written where it stands.
    auto file = createHandOff(con, calls);
    struct stat before {};
    ASSERT_EQ(::stat(name.c_str(), &before), 0);
    writeHandOff(*file, 2);
    struct stat after {};
    ASSERT_EQ(::stat(name.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(bytes(), "2\r\n");
}

TEST_F(HandOffWriterTest, AnythingButAPlainFileUnderTheNameIsRefusedWithoutWaiting) {
    const auto path = dir.path() / kHandOffName;
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);  // no reader: opening it would block
    EXPECT_EQ(codeOf([&] { createHandOff(con, calls); }), kPathFileAccessError);
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_EQ(codeOf([&] { createHandOff(con, calls); }), kPathFileAccessError);
    EXPECT_EQ(calls.openFault.calls, 0);
}

// The folder takes no new file, so the file under the name is emptied where
// it stands; someone else puts something else there between the look at the
// name and the open. What is there then is never emptied or written.
TEST_F(HandOffWriterTest, WhatIsPutUnderTheNameMeanwhileIsNeverEmptied) {
    TempDir elsewhere;
    const auto name = dir.path() / kHandOffName;
    const auto precious = elsewhere.path() / "precious";
    const struct {
        const char* what;
        std::function<void()> swap;
        int code;
    } cases[] = {
        {"another file renamed over it",
         [&] {
             std::ofstream(dir.path() / "other", std::ios::binary) << "keep\n";
             std::filesystem::rename(dir.path() / "other", name);
         },
         kPathFileAccessError},
        {"a symbolic link in its place",
         [&] {
             std::filesystem::remove(name);
             std::filesystem::create_symlink(precious, name);
         },
         kPathFileAccessError},
        {"a second link to it elsewhere", [&] { std::filesystem::create_hard_link(name, elsewhere.path() / "second"); },
         kPathFileAccessError},
        {"a pipe in its place (no reader: opening it to write would block)",
         [&] {
             std::filesystem::remove(name);
             ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
         },
         kDiskNotReady},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(name);
        std::filesystem::remove(elsewhere.path() / "second");
        std::ofstream(precious, std::ios::binary) << "keep\n";
        std::ofstream(name, std::ios::binary) << "keep\n";
        FaultyFileCalls faulty;
        faulty.openFault = {1, ENOSPC};  // no inode for a new file
        faulty.beforeOpen = [&](const char*, int flags) {
            if ((flags & O_CREAT) == 0) c.swap();
        };
        EXPECT_EQ(codeOf([&] { createHandOff(con, faulty); }), c.code);
        EXPECT_EQ(faulty.openFault.calls, 2);
        EXPECT_EQ(fileBytes(precious), "keep\n");
        if (c.code == kPathFileAccessError) {
            EXPECT_EQ(fileBytes(name), "keep\n");
        }
        EXPECT_TRUE(con.openFiles().empty());
    }
}

}  // namespace
}  // namespace zel
