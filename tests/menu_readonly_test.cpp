// The menu started in a folder on a read-only file system, which refuses
// writing to everybody, root included. The folder is a read-only memory
// file system mounted in a mount namespace of a child process, so nothing
// outside the child sees it; where such a mount cannot be made the test is
// skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "menu/disk_error_recovery.h"
#include "tests/child_process.h"
#include "tests/menu_world.h"

namespace zel::menu_test {
namespace {

using test_child::enterOwnMountNamespace;
using test_child::kCannotRun;

constexpr const char* kMountOptions = "size=64k";

// Runs body in a child process in which dir is a read-only file system;
// body's text comes back. Nothing when the mount cannot be made here.
std::optional<std::string> inReadOnlyFolder(const std::string& dir, const std::function<std::string()>& body) {
    return test_child::reportFromChild([&] {
        if (!enterOwnMountNamespace() || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.c_str(), "tmpfs", MS_RDONLY, kMountOptions) != 0)
            ::_exit(kCannotRun);
        return body();
    });
}

// Started with the cursor at row 12: the write-protect message stands from
// row 11; once the protection is removed, the key has the file created
// again and the menu comes up; choosing mixed writes "0".
TEST(MenuReadOnlyTest, AWriteProtectedFolderIsReportedAndRetriedUntilItCanBeWritten) {
    TempDir dir;
    const std::string folder = dir.path().string();
    const auto result = inReadOnlyFolder(folder, [&] {
        std::ostringstream report;
        // Root too is refused here.
        const int probe = ::open((folder + "/probe").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        report << "probe " << (probe < 0 && errno == EROFS ? "refused" : "written") << "\n";
        if (probe >= 0) ::close(probe);

        MenuWorld w;
        w.platform.setWorkDir(folder);
        w.con.setCursor(12, 1);
        w.platform.onWait = [&](int i) {
            if (i != 1) return;  // the first key finds it still protected
            if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT, kMountOptions) != 0) report << "remount failed\n";
        };
        w.keys("  3");
        const MenuRun r = w.run();
        report << "started " << r.started << "\n";
        for (std::size_t i = 0; i < w.platform.waits.size() && i < 3; ++i)
            report << "wait " << i << ": " << w.platform.waits[i].text(11) << "|" << w.platform.waits[i].text(12, 1, 24)
                   << "|" << w.platform.waits[i].text(20, 1, 9) << "\n";
        report << "file " << fileBytes(dir.path() / kHandOffName).value_or("missing") << "\n";
        return report.str();
    });
    if (!result) GTEST_SKIP() << "a read-only mount cannot be made here";

    const std::string message(diskErrorMessage(kPermissionDenied));
    const std::string shown = message.substr(0, 40) + "|" + message.substr(40) + "|";
    EXPECT_EQ(*result,
              "probe refused\n"
              "started zelplay\n"
              "wait 0: " +
                  shown + blanks(9) +
                  "\n"
                  "wait 1: " +
                  shown + blanks(9) +
                  "\n"
                  "wait 2: " +
                  blanks(9) + "1..addition problems" + blanks(11) + "|" + blanks(24) +
                  "|select->:\n"
                  "file 0\r\n\n");
}

}  // namespace
}  // namespace zel::menu_test
