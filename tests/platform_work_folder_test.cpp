// The work folder entered again by its path, as the pupil: the folder at
// the path is entered where it is not the one the program is in (removed
// and made again, moved away and another made), never a link there, and
// where the path leads to no folder the program stays where it is.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/work_folder.h"
#include "tests/child_process.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

bool sameFolder(const struct stat& a, const char* path) {
    struct stat b {};
    return ::stat(path, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where the process is: the folder at the path, the removed folder, the
// folder moved away, or somewhere else.
std::string whereNow(const fs::path& folder, const fs::path& moved) {
    struct stat here {};
    if (::stat(".", &here) != 0) return "nowhere";
    if (sameFolder(here, folder.c_str())) return "at the path";
    if (here.st_nlink == 0) return "in the removed folder";
    if (sameFolder(here, moved.c_str())) return "in the moved folder";
    return "elsewhere";
}

TEST(WorkFolderTest, TheFolderAtThePathIsEnteredWhereItIsAnotherOne) {
    const struct {
        const char* what;
        std::function<void(const fs::path& folder, const fs::path& moved, const fs::path& other)> change;
        const char* expected;
    } cases[] = {
        {"left as it is", [](auto&, auto&, auto&) {}, "stayed, at the path"},
        {"removed and made again",
         [](auto& folder, auto&, auto&) {
             fs::remove(folder);
             fs::create_directory(folder);
         },
         "entered, at the path"},
        {"moved away and another made",
         [](auto& folder, auto& moved, auto&) {
             fs::rename(folder, moved);
             fs::create_directory(folder);
         },
         "entered, at the path"},
        {"made again, the pupil may enter it but not list it",
         [](auto& folder, auto&, auto&) {
             fs::remove(folder);
             fs::create_directory(folder);
             fs::permissions(folder, fs::perms::owner_write | fs::perms::owner_exec);
         },
         "entered, at the path"},
        {"removed", [](auto& folder, auto&, auto&) { fs::remove(folder); }, "stayed, in the removed folder"},
        {"moved away", [](auto& folder, auto& moved, auto&) { fs::rename(folder, moved); },
         "stayed, in the moved folder"},
        {"removed, a link to another folder in its place",
         [](auto& folder, auto&, auto& other) {
             fs::remove(folder);
             fs::create_directory_symlink(other, folder);
         },
         "stayed, in the removed folder"},
        {"removed, a file in its place",
         [](auto& folder, auto&, auto&) {
             fs::remove(folder);
             std::FILE* f = std::fopen(folder.c_str(), "w");
             if (f != nullptr) std::fclose(f);
         },
         "stayed, in the removed folder"},
    };
    // As the pupil, in a child process: the test process keeps its own
    // user and current directory.
    const auto report = test_child::reportFromChild([&] {
        if (!test_child::becomePupil()) ::_exit(test_child::kCannotRun);
        std::string base = (fs::temp_directory_path() / "zelfolder-XXXXXX").string();
        if (::mkdtemp(base.data()) == nullptr) return std::string("no folder of its own\n");
        const fs::path folder = fs::path(base) / "pupil";
        const fs::path moved = fs::path(base) / "moved";
        const fs::path other = fs::path(base) / "other";
        std::string text;
        for (const auto& c : cases) {
            fs::create_directory(folder);
            fs::create_directory(other);
            if (::chdir(folder.c_str()) != 0) return text + "cannot enter " + folder.string() + "\n";
            const WorkFolder work;
            c.change(folder, moved, other);
            const bool entered = work.enterAgain();
            text += std::string(c.what) + ": " + (entered ? "entered, " : "stayed, ") + whereNow(folder, moved) + "\n";
            if (::chdir(base.c_str()) != 0) return text + "cannot leave\n";
            std::error_code ignored;
            fs::permissions(folder, fs::perms::owner_all, ignored);
            for (const auto& p : {folder, moved, other}) fs::remove_all(p, ignored);
        }
        fs::remove(base);
        return text;
    });
    if (!report) GTEST_SKIP() << "cannot become the pupil here";
    std::string expected;
    for (const auto& c : cases) expected += std::string(c.what) + ": " + c.expected + "\n";
    EXPECT_EQ(*report, expected);
}

}  // namespace
}  // namespace zel
