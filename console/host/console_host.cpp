#include "console_host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "audio_output.h"
#include "key_decoder.h"
#include "message_collector.h"
#include "real_futex.h"
#include "real_platform.h"
#include "real_shared_console.h"
#include "terminal_display.h"
#include "terminal_keyboard.h"

namespace zel {
namespace {

// After input has ended the program has this long to end by itself.
constexpr std::int64_t kEndGraceNs = 2'000'000'000;
// Exit status after Ctrl+C, as a shell reports an interrupted command.
constexpr int kEmergencyStatus = 130;

std::int64_t monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The signals the host takes through its signal descriptor.
sigset_t hostSignals() {
    sigset_t s;
    sigemptyset(&s);
    for (int sig : {SIGCHLD, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGWINCH}) sigaddset(&s, sig);
    return s;
}

// The child's side of the fork: the program, with the console inherited
// and nothing of the host's terminal session.
[[noreturn]] void runChild(const SharedConsole& shared, pid_t host, const sigset_t& oldMask, int closeFds[],
                           int closeCount, const std::string& name, const std::function<void(Console&)>& program) {
    for (int sig : {SIGINT, SIGTERM, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT}) std::signal(sig, SIG_DFL);
    // A hang-up of the terminal is the host's to handle: it ends the input,
    // and the program ends as Esc ends it.
    std::signal(SIGHUP, SIG_IGN);
    sigprocmask(SIG_SETMASK, &oldMask, nullptr);
    // The program ends with the host, however the host ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != host) _exit(1);
    for (int i = 0; i < closeCount; ++i) close(closeFds[i]);
    // A program never reads or writes the terminal itself.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (null > STDERR_FILENO) close(null);
    }
    std::exit(runProgramOnConsole(shared, name, program));
}

class ConsoleHost {
public:
    ConsoleHost(std::string name, SharedConsole shared) : name_(std::move(name)), shared_(shared) {}

    int run(const std::function<void(Console&)>& program);

private:
    bool setUp(std::string& whyNot);
    void loop();
    void handleSignals();
    void handleKeys();
    void handleScreen();
    void endInput();
    void stopChild(int status);
    void resize();
    void restore();

    std::string name_;
    SharedConsole shared_;
    TerminalDisplay display_;
    MessageCollector messages_;
    pid_t child_ = -1;
    int signalFd_ = -1;
    int messageRead_ = -1;
    int savedStderr_ = -1;
    sigset_t oldMask_{};
    bool inputOpen_ = true;
    int emptyReads_ = 0;
    std::int64_t killAtNs_ = -1;
    std::uint32_t bellsSeen_ = 0;
    bool childEnded_ = false;
    int childStatus_ = 0;
    int exitStatus_ = -1;  // set when the host itself ends the session
};

bool ConsoleHost::setUp(std::string& whyNot) {
    const sigset_t signals = hostSignals();
    sigprocmask(SIG_BLOCK, &signals, &oldMask_);
    signalFd_ = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd_ < 0) {
        whyNot = "no signal descriptor";
        return false;
    }
    if (!display_.start(whyNot)) return false;

    // From here on standard error is collected, not written on the screen.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        whyNot = "no pipe for messages";
        return false;
    }
    messageRead_ = pipeFds[0];
    fcntl(messageRead_, F_SETFL, O_NONBLOCK);
    std::fflush(stderr);
    savedStderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[1]);
    bellsSeen_ = shared_.memory->bellCount.load();
    display_.draw(*shared_.memory);
    return true;
}

void ConsoleHost::restore() {
    if (messageRead_ >= 0) messages_.drain(messageRead_);
    stopAudioOutput();
    display_.stop();
    if (savedStderr_ >= 0) {
        dup2(savedStderr_, STDERR_FILENO);
        close(savedStderr_);
        savedStderr_ = -1;
    }
    const std::string text = messages_.text();
    if (!text.empty()) {
        [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, text.data(), text.size());
    }
}

int ConsoleHost::run(const std::function<void(Console&)>& program) {
    std::string whyNot;
    shared_.memory->hostPid = getpid();
    exportSharedConsole(shared_);
    if (!setUp(whyNot)) {
        restore();
        std::fprintf(stderr, "%s: needs a terminal (%s)\n", name_.c_str(), whyNot.c_str());
        return 1;
    }
    const pid_t host = getpid();
    child_ = fork();
    if (child_ == 0) {
        int closeFds[] = {signalFd_, messageRead_, savedStderr_};
        runChild(shared_, host, oldMask_, closeFds, 3, name_, program);
    }
    if (child_ < 0) {
        restore();
        std::fprintf(stderr, "%s: cannot start the program\n", name_.c_str());
        return 1;
    }
    startAudioOutput(*shared_.memory);
    loop();
    restore();
    if (exitStatus_ >= 0) return exitStatus_;
    if (WIFEXITED(childStatus_)) return WEXITSTATUS(childStatus_);
    if (WIFSIGNALED(childStatus_)) {
        const int sig = WTERMSIG(childStatus_);
        std::fprintf(stderr, "%s: the program was stopped by signal %d (%s)\n", name_.c_str(), sig, strsignal(sig));
        return 128 + sig;
    }
    return 1;
}

void ConsoleHost::loop() {
    const int notifyFd = shared_.notifyFd;
    while (!childEnded_) {
        pollfd fds[4] = {
            {inputOpen_ ? STDIN_FILENO : -1, POLLIN, 0},
            {notifyFd, POLLIN, 0},
            {signalFd_, POLLIN, 0},
            {messageRead_, POLLIN, 0},
        };
        int timeoutMs = -1;
        if (killAtNs_ >= 0) {
            const std::int64_t left = killAtNs_ - monotonicNs();
            timeoutMs = left <= 0 ? 0 : static_cast<int>(left / 1'000'000 + 1);
        }
        const int ready = poll(fds, 4, timeoutMs);
        if (ready < 0 && errno != EINTR) {
            stopChild(1);  // the host cannot go on: end the session
            break;
        }
        if (fds[2].revents & POLLIN) handleSignals();
        if (childEnded_) break;
        if (fds[3].revents & POLLIN) messages_.drain(messageRead_);
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL))
            endInput();
        else if (fds[0].revents & POLLIN)
            handleKeys();
        if (childEnded_) break;
        if (fds[1].revents & POLLIN) handleScreen();
        if (killAtNs_ >= 0 && monotonicNs() >= killAtNs_) {
            // Input ended, but the program did not end by itself.
            kill(child_, SIGKILL);
            killAtNs_ = -1;
        }
    }
}

void ConsoleHost::handleSignals() {
    signalfd_siginfo info{};
    while (read(signalFd_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        switch (static_cast<int>(info.ssi_signo)) {
            case SIGCHLD: {
                int status = 0;
                if (waitpid(child_, &status, WNOHANG) == child_) {
                    childEnded_ = true;
                    childStatus_ = status;
                }
                break;
            }
            case SIGWINCH:
                resize();
                break;
            case SIGHUP:
                // The terminal is gone: the program ends as Esc ends it.
                endInput();
                break;
            default:  // SIGTERM, SIGINT, SIGQUIT: end the session
                stopChild(128 + static_cast<int>(info.ssi_signo));
                return;
        }
    }
}

void ConsoleHost::stopChild(int status) {
    exitStatus_ = status;
    kill(child_, SIGKILL);
    waitpid(child_, &childStatus_, 0);
    childEnded_ = true;
}

void ConsoleHost::endInput() {
    inputOpen_ = false;
    ConsoleMemory& mem = *shared_.memory;
    if (mem.inputEnded.exchange(true)) return;
    // Counted as a key press, so that a wait in progress ends too.
    mem.pressCount.fetch_add(1, std::memory_order_release);
    futexWakeAll(mem.pressCount);
    killAtNs_ = monotonicNs() + kEndGraceNs;
}

void ConsoleHost::handleKeys() {
    const auto inputs = readTerminalInput();
    if (inputs.empty()) {
        // Readable but nothing to read, again and again: end of input.
        if (++emptyReads_ >= 3) endInput();
        return;
    }
    emptyReads_ = 0;
    ConsoleMemory& mem = *shared_.memory;
    bool pressed = false;
    for (const KeyEvent& e : decodeTerminalInput(inputs)) {
        switch (e.action) {
            case KeyAction::Emergency:
                stopChild(kEmergencyStatus);
                return;
            case KeyAction::Resize:
                resize();
                break;
            case KeyAction::Deliver:
                mem.keys.push(e.key);  // dropped when the type-ahead queue is full
                mem.pressCount.fetch_add(1, std::memory_order_release);
                pressed = true;
                break;
            case KeyAction::PressOnly:
                mem.pressCount.fetch_add(1, std::memory_order_release);
                pressed = true;
                break;
            case KeyAction::Ignore:
                break;
        }
    }
    if (pressed) futexWakeAll(mem.pressCount);
}

void ConsoleHost::handleScreen() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(shared_.notifyFd, &count, sizeof count);
    ConsoleMemory& mem = *shared_.memory;
    // Cleared before drawing: a change made while drawing notifies again.
    mem.screenDirty.store(false, std::memory_order_seq_cst);
    display_.draw(mem);
    const std::uint32_t bells = mem.bellCount.load(std::memory_order_acquire);
    if (bells != bellsSeen_) {
        bellsSeen_ = bells;
        // With an audio device the bell sounds through it; the terminal's
        // bell is the fallback for a console without sound.
        if (!mem.sound.audible.load(std::memory_order_acquire)) display_.ringBell();
    }
}

void ConsoleHost::resize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        display_.resizeTo(ws.ws_row, ws.ws_col);
    display_.draw(*shared_.memory);
}

}  // namespace

int runConsoleHost(const std::string& programName, const std::function<void(Console&)>& program) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "%s: needs a terminal (no terminal on standard input/output)\n", programName.c_str());
        return 1;
    }
    SharedConsole shared;
    try {
        shared = createSharedConsole();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: cannot set up the console (%s)\n", programName.c_str(), e.what());
        return 1;
    }
    ConsoleHost host(programName, shared);
    return host.run(program);
}

}  // namespace zel
