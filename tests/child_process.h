// A test's body run in a child process of its own, its report sent back as
// text through a pipe: for what must not touch the test process, such as a
// mount namespace or another user's identity. The parent compares the
// report with what it expects.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace zel::test_child {

// The exit status of a child that cannot set up what it needs here.
inline constexpr int kCannotRun = 77;

// Runs body in a child process; its text comes back. Nothing when the child
// exited with kCannotRun, "child failed" when it ended any other way.
inline std::optional<std::string> reportFromChild(const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        ::close(out[0]);
        const std::string text = body();
        const bool ok = ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(ok ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotRun) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return text;
}

inline bool writeText(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// In the child: a mount namespace of its own, directly with the right to
// mount, else in a user namespace of its own where it is root.
inline bool enterOwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) == 0) return true;
    const auto uid = ::getuid();
    const auto gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    return writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// The user the permission tests run as: root passes every permission
// check, so a test run as root acts as the user "nobody"; any other user is
// a pupil as it is.
struct Pupil {
    uid_t uid;
    gid_t gid;
};

inline bool runningAsRoot() { return ::geteuid() == 0; }

inline std::optional<Pupil> pupil() {
    if (!runningAsRoot()) return Pupil{::geteuid(), ::getegid()};
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || nobody->pw_uid == 0) return std::nullopt;
    return Pupil{nobody->pw_uid, nobody->pw_gid};
}

// In the child: becomes the pupil for good (as root: no supplementary
// groups, the pupil's group and user ids).
inline bool becomePupil() {
    const auto p = pupil();
    if (!p) return false;
    if (!runningAsRoot()) return true;
    return ::setgroups(0, nullptr) == 0 && ::setresgid(p->gid, p->gid, p->gid) == 0 &&
           ::setresuid(p->uid, p->uid, p->uid) == 0 && ::geteuid() == p->uid;
}

}  // namespace zel::test_child
