// Reading the hand-off file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "console/program_error.h"
#include "headless/headless_platform.h"
#include "services/disk_errors.h"
#include "services/handoff.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

TEST(HandOffParse, FirstNumberOnly) {
    const std::pair<std::string, float> cases[] = {
        {"2\r\n", 2},
        {"1\r\n", 1},
        {"0\r\n", 0},
        {"2,1", 2},
        {"2 1", 2},
        {"  1\r\n", 1},
        {"abc\r\n", 0},
        {"1.5", 1.5f},
        {"-1", -1},
        {std::string("\0\x01", 2), 0},
        // Only spaces are skipped; the field ends at the first comma, blank,
        // CR or LF, and the number reader skips tabs inside it.
        {"\r\n7", 0},
        {"\t 2", 0},
        {"\t2", 2},
        {"\n2", 0},
        {" \r\n2", 0},
        {"   ", 0},
        {"   \r\n", 0},
    };
    for (const auto& [bytes, value] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(parseHandOff(bytes), value);
    }
}

int codeOf(const std::string& bytes) {
    try {
        parseHandOff(bytes);
    } catch (const ProgramError& e) {
        return e.code();
    }
    return 0;
}

TEST(HandOffParse, OnlyAFileWithNoCharactersIsInputPastEnd) {
    EXPECT_EQ(codeOf(""), kInputPastEnd);
    EXPECT_EQ(codeOf(" "), 0);
    EXPECT_EQ(codeOf("\r\n"), 0);
}

struct HandOffFileTest : ::testing::Test {
    fs::path dir;
    HeadlessPlatform platform;
    Console con{platform};
    void SetUp() override {
        char tmpl[] = "/tmp/zel-handoff-XXXXXX";
        dir = ::mkdtemp(tmpl);
        platform.setWorkDir(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }
    int readCode() {
        try {
            readHandOff(con);
        } catch (const ProgramError& e) {
            return e.code();
        }
        return 0;
    }
};

TEST_F(HandOffFileTest, MissingEmptyAndPresent) {
    EXPECT_EQ(readCode(), kFileNotFound);
    std::ofstream(dir / "Zelplay.DAT").close();
    EXPECT_EQ(readCode(), kInputPastEnd);
    std::ofstream(dir / "Zelplay.DAT", std::ios::binary) << "1\r\n";
    EXPECT_EQ(readHandOff(con), 1.0f);
}

// A symbolic link under the name is followed, to a plain file (in the
// folder or elsewhere, directly or through another link); a hard link is
// the file itself. A dangling link is a missing file.
TEST_F(HandOffFileTest, ALinkUnderTheNameIsReadThroughToAPlainFile) {
    const fs::path real = dir / "elsewhere.txt";
    std::ofstream(real, std::ios::binary) << "1\r\n";
    fs::create_symlink(real, dir / "middle");
    for (const fs::path& to : {real, fs::path("elsewhere.txt"), dir / "middle"}) {
        SCOPED_TRACE(to);
        fs::create_symlink(to, dir / "Zelplay.DAT");
        EXPECT_EQ(readHandOff(con), 1.0f);
        fs::remove(dir / "Zelplay.DAT");
    }
    fs::create_symlink(dir / "missing", dir / "Zelplay.DAT");
    EXPECT_EQ(readCode(), kFileNotFound);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::remove(dir / "Zelplay.DAT");
    fs::create_symlink("Zelplay.DAT", dir / "Zelplay.DAT");  // a link to itself
    EXPECT_EQ(readCode(), kPathFileAccessError);
    fs::remove(dir / "Zelplay.DAT");
    fs::create_hard_link(real, dir / "Zelplay.DAT");
    EXPECT_EQ(readHandOff(con), 1.0f);
    EXPECT_EQ(std::ifstream(real).get(), '1');  // read, never written
}

// Nothing but a plain file is read, under the name or at a link's end: a
// FIFO (no writer: opening it to read would block) or a device (endless)
// is refused at once, without waiting.
TEST_F(HandOffFileTest, AFolderFifoOrDeviceIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder");
    // A device under the name itself where this user may make device files.
    const bool madeDevice = ::mknod((dir / "zero").c_str(), S_IFCHR | 0600, ::makedev(1, 5)) == 0;
    for (const fs::path& to : {dir / "fifo", dir / "folder", fs::path("/dev/zero"), fs::path("/dev/null")}) {
        SCOPED_TRACE(to);
        fs::create_symlink(to, dir / "Zelplay.DAT");
        EXPECT_EQ(readCode(), kPathFileAccessError);
        fs::remove(dir / "Zelplay.DAT");
    }
    for (const char* name : {"fifo", "folder", "zero"}) {
        SCOPED_TRACE(name);
        if (std::string(name) == "zero" && !madeDevice) continue;
        fs::rename(dir / name, dir / "Zelplay.DAT");
        EXPECT_EQ(readCode(), kPathFileAccessError);
        fs::remove(dir / "Zelplay.DAT");
    }
}

TEST_F(HandOffFileTest, HugeInputNeverHangs) {
    {
        std::ofstream big(dir / "Zelplay.DAT", std::ios::binary);
        big << std::string(3'000'000, ' ') << "2\r\n";
    }
    // Only a small prefix is read: blanks as far as it goes, an empty field.
    EXPECT_EQ(readCode(), 0);
    EXPECT_EQ(readHandOff(con), 0.0f);
    // Through a link, too.
    fs::rename(dir / "Zelplay.DAT", dir / "big");
    fs::create_symlink("big", dir / "Zelplay.DAT");
    EXPECT_EQ(readHandOff(con), 0.0f);
}

}  // namespace
}  // namespace zel
