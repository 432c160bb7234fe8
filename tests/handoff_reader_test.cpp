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

// The game never follows a symbolic link under the name, whatever it
// points to; a hard link is the file itself and is read.
TEST_F(HandOffFileTest, ASymbolicLinkUnderTheNameIsAFaultAndNeverFollowed) {
    const fs::path real = dir / "elsewhere.txt";
    std::ofstream(real, std::ios::binary) << "1\r\n";
    for (const fs::path& to : {real, fs::path("/dev/zero"), dir / "missing", dir}) {
        SCOPED_TRACE(to);
        fs::create_symlink(to, dir / "Zelplay.DAT");
        EXPECT_EQ(readCode(), kPathFileAccessError);
        fs::remove(dir / "Zelplay.DAT");
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::create_hard_link(real, dir / "Zelplay.DAT");
    EXPECT_EQ(readHandOff(con), 1.0f);
}

TEST_F(HandOffFileTest, EndlessOrHugeInputNeverHangs) {
    // An endless device under the name itself (where this user may make
    // device files).
    if (::mknod((dir / "Zelplay.DAT").c_str(), S_IFCHR | 0600, ::makedev(1, 5)) == 0) {
        EXPECT_EQ(readHandOff(con), 0.0f);
        fs::remove(dir / "Zelplay.DAT");
    }

    ASSERT_EQ(::mkfifo((dir / "Zelplay.DAT").c_str(), 0600), 0);
    EXPECT_EQ(readCode(), kInputPastEnd);  // a pipe with no writer holds nothing
    fs::remove(dir / "Zelplay.DAT");

    {
        std::ofstream big(dir / "Zelplay.DAT", std::ios::binary);
        big << std::string(3'000'000, ' ') << "2\r\n";
    }
    // Only a small prefix is read: blanks as far as it goes, an empty field.
    EXPECT_EQ(readCode(), 0);
    EXPECT_EQ(readHandOff(con), 0.0f);
}

}  // namespace
}  // namespace zel
