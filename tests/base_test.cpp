// The floor's owners and values: a descriptor's one owner handed on by a
// move, a write of all of a text, a standard descriptor redirected and put
// back, a failure's reason carried out of a call.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "base/expected.h"
#include "base/printable_text.h"
#include "base/redirected_fd.h"
#include "base/unique_fd.h"
#include "base/write_all.h"

namespace zel {
namespace {

struct Pipe {
    UniqueFd read, write;
};
Pipe makePipe(int flags = O_CLOEXEC) {
    int fds[2];
    EXPECT_EQ(pipe2(fds, flags), 0);
    return {UniqueFd(fds[0]), UniqueFd(fds[1])};
}

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1; }

ino_t fileOf(int fd) {
    struct stat st {};
    EXPECT_EQ(fstat(fd, &st), 0);
    return st.st_ino;
}

std::string readToEnd(int fd) {
    std::string bytes;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) bytes.append(buf, static_cast<std::size_t>(n));
    return bytes;
}

TEST(UniqueFd, AMoveHandsItOnAndResetClosesIt) {
    Pipe p = makePipe();
    const int fd = p.read.get();
    UniqueFd other(std::move(p.read));
    EXPECT_FALSE(p.read.valid());
    EXPECT_EQ(other.get(), fd);
    EXPECT_TRUE(isOpen(fd));
    other.reset();
    EXPECT_FALSE(isOpen(fd));
}

// More than a pipe holds, read by a slow reader: the write is taken up in
// pieces, and every byte arrives in order.
TEST(WriteAll, ATextLongerThanThePipeArrivesWhole) {
    Pipe p = makePipe();
    std::string text(1 << 20, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
    std::string got;
    std::thread reader([&] { got = readToEnd(p.read.get()); });
    const bool all = writeAll(p.write.get(), text);
    p.write.reset();
    reader.join();
    EXPECT_TRUE(all);
    EXPECT_EQ(got, text);
}

TEST(WriteAll, GivesUpWhereTheOtherEndCannotTakeMore) {
    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &before);
    {
        Pipe closed = makePipe();
        closed.read.reset();
        EXPECT_FALSE(writeAll(closed.write.get(), "gone"));
    }
    {
        // Non-blocking and full: the write that would wait is the end.
        Pipe full = makePipe(O_CLOEXEC | O_NONBLOCK);
        EXPECT_FALSE(writeAll(full.write.get(), std::string(1 << 20, 'x')));
    }
    EXPECT_FALSE(writeAll(-1, "x"));
    EXPECT_TRUE(writeAll(-1, ""));  // nothing to write is all of it
    sigaction(SIGPIPE, &before, nullptr);
}

// What standard error is while redirected, and that its own file comes
// back whole afterwards, with no descriptor left behind.
TEST(RedirectedFd, SendsAStandardDescriptorAwayAndPutsItsOwnFileBack) {
    const ino_t own = fileOf(STDERR_FILENO);
    Pipe p = makePipe();
    const int probe = dup(0);  // the lowest free descriptor before
    close(probe);
    {
        const RedirectedFd redirected(STDERR_FILENO, p.write.get());
        EXPECT_EQ(fileOf(STDERR_FILENO), fileOf(p.write.get()));
        ASSERT_TRUE(writeAll(STDERR_FILENO, "to the pipe"));
    }
    EXPECT_EQ(fileOf(STDERR_FILENO), own);
    const int after = dup(0);
    EXPECT_EQ(after, probe) << "the saved copy was left open";
    close(after);
    p.write.reset();
    EXPECT_EQ(readToEnd(p.read.get()), "to the pipe");
}

TEST(RedirectedFd, ToNullSwallowsAndRestoreIsOnce) {
    const ino_t own = fileOf(STDERR_FILENO);
    RedirectedFd muted = RedirectedFd::toNull(STDERR_FILENO);
    struct stat st {};
    ASSERT_EQ(fstat(STDERR_FILENO, &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_NE(st.st_ino, own);
    RedirectedFd movedTo(std::move(muted));
    movedTo.restore();
    EXPECT_EQ(fileOf(STDERR_FILENO), own);
    movedTo.restore();  // a second restore changes nothing
    EXPECT_EQ(fileOf(STDERR_FILENO), own);
}

// A closed descriptor to redirect to changes nothing.
TEST(RedirectedFd, NothingToSendItToLeavesItAlone) {
    const ino_t own = fileOf(STDERR_FILENO);
    const RedirectedFd nowhere(STDERR_FILENO, -1);
    EXPECT_EQ(fileOf(STDERR_FILENO), own);
}

Expected<UniqueFd> openOrSayWhy(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Failure{std::string(path) + ": cannot be opened", errno};
    return UniqueFd(fd);
}

TEST(Expected, CarriesAnOwnedValueOutOrTheReasonAndErrno) {
    Expected<UniqueFd> opened = openOrSayWhy("/dev/null");
    ASSERT_TRUE(opened);
    const UniqueFd fd = std::move(*opened);
    EXPECT_TRUE(isOpen(fd.get())) << "the move out closed it";

    const Expected<UniqueFd> missing = openOrSayWhy("/nonexistent/file");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.failure().reason, "/nonexistent/file: cannot be opened");
    EXPECT_EQ(missing.failure().osError, ENOENT);

    const Expected<void> done;
    EXPECT_TRUE(done);
    const Expected<void> notDone = Failure{"no display", 0};
    ASSERT_FALSE(notDone);
    EXPECT_EQ(notDone.failure().reason, "no display");
}

}  // namespace

TEST(Printable, ControlCharactersFromOutsideAreShownNotObeyed) {
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"xterm-256color", "xterm-256color"},
        {"x\x1b[31mq", "x\\e[31mq"},  // TERM=$'x\e[31mq'
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {std::string_view("\0\x07\x7f", 3), "\\x00\\x07\\x7F"},
        {"/home/\xc3\xa9l\xc3\xa8ve/\xe2\x95\x90", "/home/\xc3\xa9l\xc3\xa8ve/\xe2\x95\x90"},  // élève, ═
        {"\xc2\x9b"
         "31m",
         "\\xC2\\x9B31m"},  // U+009B, CSI as a character
        {"\x9b"
         "31m",
         "\\x9B31m"},                              // CSI as an 8-bit byte
        {"\xc3", "\\xC3"},                         // a character cut short
        {"\xc0\xaf", "\\xC0\\xAF"},                // an overlong /
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},       // a surrogate
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},  // outside the BMP, whole
    };
    for (const auto& c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
}

TEST(Printable, CollectedMessagesKeepTheirLines) {
    EXPECT_EQ(printableLines("zelplay: File not found\nALSA lib: cannot open \x1b]0;owned\x07\n"),
              "zelplay: File not found\nALSA lib: cannot open \\e]0;owned\\x07\n");
    EXPECT_EQ(printableLines("no newline at the end\r"), "no newline at the end\\r");
    EXPECT_EQ(printableLines(""), "");
}

}  // namespace zel
