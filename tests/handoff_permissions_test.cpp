// The hand-off file in folders and files the pupil may or may not write,
// run as a user that permissions stop: the tests' own user, or "nobody"
// where the tests run as root (who passes every permission check). Each
// case runs in a child process of its own; the parent prepares the folder
// and looks at what was left in it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/program_error.h"
#include "headless/headless_platform.h"
#include "services/handoff.h"
#include "services/handoff_hidden_files.h"
#include "tests/child_process.h"
#include "tests/temp_dir.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using menu_test::fileBytes;
using menu_test::TempDir;
using test_child::Pupil;

// What the menu's first step does in the folder, as the pupil: 0 when the
// file could be created (and then holds the line of 2), else the fault.
std::string createAndWrite(const std::string& folder) {
    HeadlessPlatform platform;
    platform.setWorkDir(folder);
    Console con{platform};
    try {
        auto file = createHandOff(con);
        writeHandOff(*file, 2);
        file->close();
    } catch (const ProgramError& e) {
        return std::to_string(e.code());
    }
    return "0";
}

// A folder of the pupil's own, with a second one beside it ("elsewhere")
// holding a file the pupil may write, which no link may lead the menu to.
struct PupilFolders : ::testing::Test {
    TempDir base;
    fs::path folder = base.path() / "pupil";
    fs::path elsewhere = base.path() / "elsewhere";
    fs::path name = folder / kHandOffName;
    fs::path precious = elsewhere / "precious";
    Pupil who{};

    void SetUp() override {
        const auto p = test_child::pupil();
        if (!p) GTEST_SKIP() << "no unprivileged user to run as";
        who = *p;
        fs::permissions(base.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::create_directory(folder);
        fs::create_directory(elsewhere);
        own(folder);
        own(elsewhere);
        std::ofstream(precious, std::ios::binary) << "keep\n";
        own(precious);
    }
    void TearDown() override {
        // Writable again, so that the folder can be removed.
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, ec);
    }
    void own(const fs::path& p) const { ASSERT_EQ(::lchown(p.c_str(), who.uid, who.gid), 0) << p; }
    void plainFile(const fs::path& p, const char* bytes, mode_t mode) const {
        std::ofstream(p, std::ios::binary) << bytes;
        own(p);
        ::chmod(p.c_str(), mode);
    }
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& e : fs::directory_iterator(folder)) all.push_back(e.path().filename());
        std::sort(all.begin(), all.end());
        return all;
    }
    ino_t inodeOf(const fs::path& p) const {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    std::optional<std::string> asPupil(const std::function<std::string()>& body) const {
        return test_child::reportFromChild([&] {
            if (!test_child::becomePupil()) ::_exit(test_child::kCannotRun);
            return body();
        });
    }
};

// Under the name before the menu starts.
enum class Under { Nothing, WritableFile, ReadOnlyFile, OthersReadOnly, OthersWritable, Symbolic, Hard, Dangling };
// How the file under the name came out.
enum class Left { Missing, KeptAsItWas, Emptied, Replaced, StillALink };

TEST_F(PupilFolders, TheFileIsEmptiedWhereTheFolderRefusesANewOneAndNeverWrittenThroughALink) {
    constexpr mode_t kReadOnlyFolder = 0555;
    constexpr mode_t kWritableFolder = 0755;
    constexpr mode_t kStickyFolder = 01777;  // another user's, as /tmp
    const struct {
        const char* what;
        mode_t folderMode;
        Under under;
        int fault;
        Left left;
    } cases[] = {
        // A teacher's prepared folder: the file is there, the folder is not
        // the pupil's to write.
        {"read-only folder, a writable file", kReadOnlyFolder, Under::WritableFile, 0, Left::Emptied},
        {"read-only folder, nothing", kReadOnlyFolder, Under::Nothing, kPermissionDenied, Left::Missing},
        {"read-only folder, a read-only file", kReadOnlyFolder, Under::ReadOnlyFile, kPermissionDenied,
         Left::KeptAsItWas},
        {"read-only folder, a symbolic link", kReadOnlyFolder, Under::Symbolic, kPermissionDenied, Left::StillALink},
        {"read-only folder, a hard link", kReadOnlyFolder, Under::Hard, kPermissionDenied, Left::KeptAsItWas},
        {"read-only folder, a dangling link", kReadOnlyFolder, Under::Dangling, kPermissionDenied, Left::StillALink},
        // A file the pupil may not write is never replaced, even where the
        // folder would let it be.
        {"writable folder, a read-only file", kWritableFolder, Under::ReadOnlyFile, kPermissionDenied,
         Left::KeptAsItWas},
        {"writable folder, another user's read-only file", kWritableFolder, Under::OthersReadOnly, kPermissionDenied,
         Left::KeptAsItWas},
        {"writable folder, a writable file", kWritableFolder, Under::WritableFile, 0, Left::Replaced},
        {"writable folder, a symbolic link", kWritableFolder, Under::Symbolic, 0, Left::Replaced},
        {"writable folder, a hard link", kWritableFolder, Under::Hard, 0, Left::Replaced},
        {"writable folder, a dangling link", kWritableFolder, Under::Dangling, 0, Left::Replaced},
        // The sticky bit keeps another user's file from being replaced.
        {"sticky folder, another user's writable file", kStickyFolder, Under::OthersWritable, 0, Left::Emptied},
        {"sticky folder, another user's read-only file", kStickyFolder, Under::OthersReadOnly, kPermissionDenied,
         Left::KeptAsItWas},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool othersFile = c.under == Under::OthersReadOnly || c.under == Under::OthersWritable;
        if ((othersFile || c.folderMode == kStickyFolder) && !test_child::runningAsRoot()) continue;
        fs::permissions(folder, fs::perms::owner_all);
        for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
        switch (c.under) {
            case Under::Nothing: break;
            case Under::WritableFile: plainFile(name, "1\r\n", 0644); break;
            case Under::ReadOnlyFile: plainFile(name, "1\r\n", 0444); break;
            case Under::OthersReadOnly: std::ofstream(name, std::ios::binary) << "1\r\n"; break;
            case Under::OthersWritable:
                std::ofstream(name, std::ios::binary) << "1\r\n";
                ::chmod(name.c_str(), 0666);
                break;
            case Under::Symbolic: fs::create_symlink(precious, name); break;
            case Under::Hard: fs::create_hard_link(precious, name); break;
            case Under::Dangling: fs::create_symlink(elsewhere / "missing", name); break;
        }
        if (c.under == Under::Symbolic || c.under == Under::Dangling) own(name);
        if (c.folderMode == kStickyFolder) {
            ASSERT_EQ(::chown(folder.c_str(), 0, 0), 0);
        }
        ::chmod(folder.c_str(), c.folderMode);
        const ino_t before = inodeOf(name);

        const auto fault = asPupil([&] { return createAndWrite(folder.string()); });
        if (!fault) GTEST_SKIP() << "cannot become " << who.uid << " here";
        EXPECT_EQ(*fault, std::to_string(c.fault));
        // Nothing of the menu's own is left beside the file.
        if (c.under == Under::Nothing)
            EXPECT_TRUE(names().empty());
        else
            EXPECT_EQ(names(), std::vector<std::string>{kHandOffName});
        EXPECT_EQ(fileBytes(precious), "keep\n");
        EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere / "missing")));
        switch (c.left) {
            case Left::Missing: EXPECT_FALSE(fs::exists(fs::symlink_status(name))); break;
            case Left::KeptAsItWas:
                EXPECT_EQ(inodeOf(name), before);
                EXPECT_EQ(fileBytes(name), c.under == Under::Hard ? "keep\n" : "1\r\n");
                break;
            case Left::Emptied:
                EXPECT_EQ(inodeOf(name), before);
                EXPECT_EQ(fileBytes(name), "2\r\n");
                break;
            case Left::Replaced:
                EXPECT_NE(inodeOf(name), before);
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
                EXPECT_EQ(fileBytes(name), "2\r\n");
                break;
            case Left::StillALink: EXPECT_TRUE(fs::is_symlink(name)); break;
        }
        ::chown(folder.c_str(), who.uid, who.gid);
    }
}

// A file system with no inode left: no new file can be made, but the file
// already there is emptied where it stands; without one, the disk is full.
// A small memory file system in a mount namespace of the child, filled up
// as root (or, without root, in a user namespace of its own); the menu's
// step then runs as the pupil.
TEST_F(PupilFolders, WithNoInodeLeftTheFileThereIsEmptiedInPlace) {
    const bool asRoot = test_child::runningAsRoot();
    for (const bool filePresent : {true, false}) {
        SCOPED_TRACE(filePresent ? "the file is there" : "no file");
        const auto report = test_child::reportFromChild([&] {
            const std::string dir = folder.string();
            if (!test_child::enterOwnMountNamespace() ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,nr_inodes=8,mode=0755") != 0)
                ::_exit(test_child::kCannotRun);
            if (filePresent) std::ofstream(name, std::ios::binary) << "1\r\n";
            int filler = 0;
            for (;; ++filler) {
                const std::string path = dir + "/filler" + std::to_string(filler);
                const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (fd < 0) break;
                ::close(fd);
            }
            const int fullWith = errno;
            const ino_t before = inodeOf(name);
            std::optional<std::string> fault;
            if (asRoot) {
                if (::chown(dir.c_str(), who.uid, who.gid) != 0 ||
                    (filePresent && ::chown(name.c_str(), who.uid, who.gid) != 0))
                    ::_exit(test_child::kCannotRun);
                fault = asPupil([&] { return createAndWrite(dir); });
            } else {
                fault = createAndWrite(dir);  // the user namespace's root is this user
            }
            std::string out = std::string(fullWith == ENOSPC ? "full" : "not full") + " " + fault.value_or("?");
            out += " " + fileBytes(name).value_or("missing");
            out += inodeOf(name) == before ? " same" : " new";
            std::size_t hidden = 0;
            for (const auto& e : fs::directory_iterator(dir))
                hidden += isHiddenHandOffName(e.path().filename().string());
            return out + " hidden " + std::to_string(hidden);
        });
        if (!report) GTEST_SKIP() << "a memory file system cannot be mounted here";
        EXPECT_EQ(*report, filePresent ? "full 0 2\r\n same hidden 0" : "full 61 missing same hidden 0");
    }
}

// A file of another place mounted on the name (root's bind mount, on the
// folder's own file system or another one) is never emptied or written to:
// refused as a link is, whether or not the folder takes a new file. Each
// case in a mount namespace of its own, the menu's step as the pupil.
TEST_F(PupilFolders, AFileMountedOnTheNameIsRefusedAsALinkIs) {
    if (!test_child::runningAsRoot()) GTEST_SKIP() << "a bind mount needs root";
    const struct {
        const char* what;
        mode_t folderMode;
        bool otherFileSystem;
        int fault;
    } cases[] = {
        {"read-only folder, a file of the same file system", 0555, false, kPermissionDenied},
        {"read-only folder, a file of another file system", 0555, true, kPermissionDenied},
        // The name cannot be renamed over while it is a mount point.
        {"writable folder, a file of the same file system", 0755, false, kPathFileAccessError},
        {"writable folder, a file of another file system", 0755, true, kPathFileAccessError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto report = test_child::reportFromChild([&] {
            const fs::path other = base.path() / "other";
            fs::path source = precious;
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                ::_exit(test_child::kCannotRun);
            if (c.otherFileSystem) {
                fs::create_directory(other);
                if (::mount("tmpfs", other.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
                    ::_exit(test_child::kCannotRun);
                source = other / "precious";
                std::ofstream(source, std::ios::binary) << "keep\n";
                own(source);
            }
            plainFile(name, "", 0644);
            if (::mount(source.c_str(), name.c_str(), nullptr, MS_BIND, nullptr) != 0) ::_exit(test_child::kCannotRun);
            ::chmod(folder.c_str(), c.folderMode);
            const auto fault = asPupil([&] { return createAndWrite(folder.string()); });
            std::string out = fault.value_or("?") + " " + fileBytes(source).value_or("missing");
            for (const std::string& n : names()) out += " " + n;
            return out;
        });
        if (!report) GTEST_SKIP() << "cannot mount or become " << who.uid << " here";
        EXPECT_EQ(*report, std::to_string(c.fault) + " keep\n " + kHandOffName);
        fs::permissions(folder, fs::perms::owner_all);
        for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    }
}

// The hidden files of earlier menus: a stale one of the menu's own kind is
// removed at the start; anything else under such a name, or too young to
// be stale (another menu may be about to put it in place), stays.
TEST_F(PupilFolders, StaleHiddenFilesOfEarlierMenusAreRemovedAtTheStart) {
    const auto make = [&](const std::string& n, const char* bytes, int ageSeconds) {
        const fs::path p = folder / n;
        plainFile(p, bytes, 0644);
        const timespec times[2] = {{std::time(nullptr) - ageSeconds, 0}, {std::time(nullptr) - ageSeconds, 0}};
        ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
    };
    const std::string hidden = std::string(".") + kHandOffName + ".";
    make(hidden + "0123abcd", "", 120);
    make(hidden + "89abcdef", "2\r\n", 3600);
    make(hidden + "00000001", "", 10);         // young
    make(hidden + "00000002", "2\r\n1", 120);  // not the menu's line
    make(hidden + "0000000A", "", 120);        // not the menu's digits
    make(hidden + "0000000", "", 120);
    make(hidden + "000000001", "", 120);
    make(kHandOffName + std::string(".0000000b"), "", 120);
    make("elsewhere-old", "", 120);
    fs::create_symlink(folder / "elsewhere-old", folder / (hidden + "00000003"));
    fs::create_directory(folder / (hidden + "00000004"));
    own(folder / (hidden + "00000004"));
    if (test_child::runningAsRoot()) {
        make(hidden + "00000005", "", 120);
        ASSERT_EQ(::chown((folder / (hidden + "00000005")).c_str(), 0, 0), 0);  // another user's
    }

    const auto fault = asPupil([&] { return createAndWrite(folder.string()); });
    if (!fault) GTEST_SKIP() << "cannot become " << who.uid << " here";
    EXPECT_EQ(*fault, "0");
    std::vector<std::string> expected = {
        hidden + "00000001",  hidden + "00000002", hidden + "00000003",
        hidden + "00000004",  hidden + "0000000",  hidden + "0000000A",
        hidden + "000000001", kHandOffName,        kHandOffName + std::string(".0000000b"),
        "elsewhere-old"};
    if (test_child::runningAsRoot()) expected.push_back(hidden + "00000005");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
}

}  // namespace
}  // namespace zel
