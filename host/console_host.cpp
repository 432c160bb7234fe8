#include "host/console_host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "base/printable_text.h"
#include "base/redirected_fd.h"
#include "console/keyboard.h"
#include "console/memory_ranges.h"
#include "console/screen_frame.h"
#include "host/audio/audio_output.h"
#include "host/audio/audio_places.h"
#include "host/audio/sound_due.h"
#include "host/display.h"
#include "host/face.h"
#include "host/message_collector.h"
#include "host/program_child.h"
#include "host/session_signals.h"
#include "host/start_up_memory.h"
#include "host/terminal/terminal_output.h"
#include "link/futex.h"
#include "link/monotonic_clock.h"
#include "link/shared_console.h"

namespace zel {
namespace {

// After input has ended the program has this long to end by itself.
constexpr std::int64_t kEndGraceNs = 2'000'000'000;
// How long the lines the host ends with may wait for a terminal that does
// not read.
constexpr std::int64_t kEndLinesTimeLimitNs = 300'000'000;
// Exit status after Ctrl+C, as a shell reports an interrupted command.
constexpr int kEmergencyStatus = 130;

class ConsoleHost {
public:
    ConsoleHost(std::string name, std::string programFile, SharedConsole shared, std::unique_ptr<Face> face)
        : name_(std::move(name)),
          programFile_(std::move(programFile)),
          shared_(std::move(shared)),
          face_(std::move(face)),
          display_(&face_->display()) {}
    // A sound output's thread left inside SDL at the end (a device that
    // would not open or close in time) may still run its code: what it
    // needs stays loaded until the process ends.
    ~ConsoleHost() {
        if (audioLeftBehind_) face_->keepForLeftBehindAudio();
    }
    ConsoleHost(const ConsoleHost&) = delete;
    ConsoleHost& operator=(const ConsoleHost&) = delete;

    int run();

private:
    Expected<void> setUp();
    void loop();
    void handleSignals();
    void stopHost(int sig);
    void continued();
    void handleInput(const DisplayInput& input);
    void handleScreen();
    void draw();
    void endInput();
    void stopChild(int status);
    void resize();
    // Gives the terminal back (or closes the window), then writes the
    // messages collected and the lines the host ends with.
    void restore(const std::string& lastLines = {});
    void lookForSound();

    std::string name_;
    std::string programFile_;
    SharedConsole shared_;
    std::unique_ptr<Face> face_;  // outlives the audio output
    Display* display_;            // the face's
    ScreenFrame frame_;           // the console's picture, copied once a frame
    MessageCollector messages_;
    std::unique_ptr<AudioOutput> audio_;
    pid_t child_ = -1;
    UniqueFd signalFd_;
    UniqueFd messageRead_;
    std::optional<RedirectedFd> stderrToMessages_;
    sigset_t oldMask_{};
    std::int64_t killAtNs_ = -1;
    std::uint32_t bellsSeen_ = 0;
    SoundDue soundDue_;
    bool audioLeftBehind_ = false;  // the output's thread was left in SDL at the end
    bool childEnded_ = false;
    bool memoryDamaged_ = false;
    int childStatus_ = 0;
    int exitStatus_ = -1;  // set when the host itself ends the session
};

// Started, or the reason the host cannot start.
Expected<void> ConsoleHost::setUp() {
    {
        // Nothing is taken yet: a signal ends the host at once.
        const EndingAtOnce endingAtOnce;
        if (auto prepared = display_->prepare(); !prepared) return prepared;
    }
    const sigset_t signals = hostSignals();
    sigprocmask(SIG_BLOCK, &signals, &oldMask_);
    signalFd_.reset(signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
    if (!signalFd_.valid()) return Failure{"no signal descriptor", errno};
    if (auto started = display_->start(); !started) return started;

    // From here on standard error is collected, not written on the screen.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return Failure{"no pipe for messages", errno};
    messageRead_.reset(pipeFds[0]);
    const UniqueFd messageWrite(pipeFds[1]);
    fcntl(messageRead_.get(), F_SETFL, O_NONBLOCK);
    std::fflush(stderr);
    stderrToMessages_.emplace(STDERR_FILENO, messageWrite.get());
    bellsSeen_ = shared_.memory().bellCount.load();
    draw();
    return {};
}

// After the program's first picture is on the screen, and again when a
// sound is due (a tone queued, a bell) while none plays, so that a sound
// server that starts after the game, or comes back after it went, is heard
// from then on; only where a device or sound server could answer, and
// elsewhere nothing is started. While no sound is due this costs nothing.
void ConsoleHost::lookForSound() {
    ConsoleMemory& mem = shared_.memory();
    if (!soundDue_.take(mem.sound, mem.bellCount.load(std::memory_order_acquire), monotonicNs())) return;
    if (!audioDeviceCouldAnswer(systemAudioPlaces())) return;
    if (audio_)
        audio_->lookAgain();
    else
        audio_ = std::make_unique<AudioOutput>(mem, face_->audioOpener());
}

void ConsoleHost::restore(const std::string& lastLines) {
    if (messageRead_.valid()) messages_.drain(messageRead_.get());
    if (audio_ && !audio_->end()) audioLeftBehind_ = true;
    audio_.reset();
    display_->stop();
    stderrToMessages_.reset();
    // A terminal that stopped reading takes what it can within the time
    // limit: the host ends all the same.
    std::fflush(stderr);
    // What libraries and the program printed may quote names from outside
    // (a sound server's, a device's): shown, not obeyed.
    writeToTerminalWithin(STDERR_FILENO, printableLines(messages_.text()) + lastLines,
                          monotonicNs() + kEndLinesTimeLimitNs);
}

int ConsoleHost::run() {
    shared_.memory().hostPid = getpid();
    exportSharedConsole(shared_);
    if (const auto started = setUp(); !started) {
        // The reason may quote what came from outside (TERM, a path).
        restore(name_ + ": " + printable(display_->startFailureLine(started.failure().reason)) + "\n");
        return 1;
    }
    const auto child = startProgram(shared_, oldMask_, name_.data(), programFile_.c_str());
    if (!child) {
        restore(name_ + ": " + child.failure().reason + "\n");
        return 1;
    }
    child_ = *child;
    releaseStartUpMemory();
    loop();
    // The program's last screen is shown however the loop ended: its last
    // change and its end can come at the same moment, and on a terminal
    // without an alternate screen that picture stays in view.
    copyScreenFrame(shared_.memory(), frame_);
    display_->drawLast(frame_);
    std::string lastLines;
    if (memoryDamaged_) lastLines += name_ + ": the console's memory is damaged\n";
    int status = 1;
    if (exitStatus_ >= 0) {
        status = exitStatus_;
    } else if (WIFEXITED(childStatus_)) {
        status = WEXITSTATUS(childStatus_);
    } else if (WIFSIGNALED(childStatus_)) {
        const int sig = WTERMSIG(childStatus_);
        lastLines +=
            name_ + ": the program was stopped by signal " + std::to_string(sig) + " (" + strsignal(sig) + ")\n";
        status = 128 + sig;
    }
    restore(lastLines);
    return status;
}

void ConsoleHost::loop() {
    const int notifyFd = shared_.notifyFd();
    while (!childEnded_) {
        pollfd fds[3] = {
            {notifyFd, POLLIN, 0},
            {signalFd_.get(), POLLIN, 0},
            {messageRead_.get(), POLLIN, 0},
        };
        int timeoutMs = -1;
        for (const std::int64_t at : {killAtNs_, soundDue_.againAtNs()}) {
            if (at < 0) continue;
            const std::int64_t left = at - monotonicNs();
            const int ms = left <= 0 ? 0 : static_cast<int>(left / 1'000'000 + 1);
            if (timeoutMs < 0 || ms < timeoutMs) timeoutMs = ms;
        }
        const DisplayWake wake = display_->wait(fds, timeoutMs);
        if (wake.failed) {
            stopChild(1);  // the host cannot go on: end the session
            break;
        }
        if (fds[1].revents & POLLIN) handleSignals();
        if (childEnded_) break;
        if (fds[2].revents & POLLIN) messages_.drain(messageRead_.get());
        if (wake.input && !display_->inForeground()) {
            // Reading the terminal from the background stops a program.
            stopHost(SIGTTIN);
            continue;
        }
        if (wake.input) handleInput(display_->readInput(shared_.memory().keys.room()));
        if (childEnded_) break;
        if (fds[0].revents & POLLIN)
            handleScreen();
        else if (wake.redraw)
            draw();
        // A sound due while the last look was too recent, with nothing
        // since that woke the host.
        if (soundDue_.againAtNs() >= 0 && monotonicNs() >= soundDue_.againAtNs()) lookForSound();
        if (killAtNs_ >= 0 && monotonicNs() >= killAtNs_) {
            // Input ended, but the program did not end by itself.
            kill(child_, SIGKILL);
            killAtNs_ = -1;
        }
    }
}

void ConsoleHost::handleSignals() {
    signalfd_siginfo info{};
    while (read(signalFd_.get(), &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        switch (static_cast<int>(info.ssi_signo)) {
            case SIGCHLD: {
                int status = 0;
                if (waitpid(child_, &status, WNOHANG | WUNTRACED) != child_) break;
                if (WIFSTOPPED(status)) {
                    // The program never stays stopped: nothing but the host
                    // would ever continue it, and the session would freeze.
                    kill(child_, SIGCONT);
                    break;
                }
                childEnded_ = true;
                childStatus_ = status;
                break;
            }
            case SIGWINCH: resize(); break;
            case SIGCONT: continued(); break;
            case SIGTSTP:
            case SIGTTIN:
            case SIGTTOU: stopHost(static_cast<int>(info.ssi_signo)); break;
            case SIGHUP:
                // The terminal is gone: the program ends as Esc ends it.
                endInput();
                break;
            default:  // SIGTERM and every other signal that would end the host: end the session
                stopChild(128 + static_cast<int>(info.ssi_signo));
                return;
        }
    }
}

// A stop signal: the terminal goes back to the shell while the host is
// stopped. Continued in the background (bg), the host stops again, as a
// program that takes the terminal from there is stopped (SIGTTOU), until
// it is in front (fg). Where it cannot stop (no shell controls its process
// group any more) and is not in front, its input has ended.
void ConsoleHost::stopHost(int sig) {
    display_->suspend();
    while (stopBySignal(sig) && !display_->inForeground()) sig = SIGTTOU;
    // The program may have been stopped with the host's whole job.
    kill(child_, SIGCONT);
    if (!display_->inForeground()) {
        endInput();
        return;
    }
    display_->resumed();
    draw();
}

// Continued after a stop the host could not see coming (SIGSTOP).
void ConsoleHost::continued() {
    if (!display_->inForeground()) {
        stopHost(SIGTTOU);
        return;
    }
    kill(child_, SIGCONT);
    display_->resumed();
    draw();
}

void ConsoleHost::stopChild(int status) {
    exitStatus_ = status;
    kill(child_, SIGKILL);
    waitpid(child_, &childStatus_, 0);
    childEnded_ = true;
}

void ConsoleHost::endInput() {
    display_->endInput();
    ConsoleMemory& mem = shared_.memory();
    if (mem.inputEnded.exchange(true)) return;
    // Counted as a key press, so that a wait in progress ends too.
    countKeyPress(mem);
    futexWakeAll(mem.pressCount);
    killAtNs_ = monotonicNs() + kEndGraceNs;
}

// The display's key presses go into the type-ahead queue, each counted in
// pressCount, and a waiting program is woken once for them all.
void ConsoleHost::handleInput(const DisplayInput& input) {
    ConsoleMemory& mem = shared_.memory();
    bool pressed = false;
    for (const KeyEvent& e : input.events) {
        switch (e.action) {
            case KeyAction::Emergency: stopChild(kEmergencyStatus); return;
            case KeyAction::Deliver:
                deliverKey(mem, e.key);
                pressed = true;
                break;
            case KeyAction::PressOnly:
                countKeyPress(mem);
                pressed = true;
                break;
            case KeyAction::Ignore: break;
        }
    }
    if (pressed) futexWakeAll(mem.pressCount);
    if (input.ended) endInput();
}

void ConsoleHost::handleScreen() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(shared_.notifyFd(), &count, sizeof count);
    ConsoleMemory& mem = shared_.memory();
    if (!displayInRange(mem)) {
        // A page or cursor number no program writes: the memory was
        // damaged or forged, and the session ends.
        memoryDamaged_ = true;
        stopChild(1);
        return;
    }
    // Cleared before drawing: a change made while drawing notifies again.
    mem.screenDirty.store(false, std::memory_order_seq_cst);
    draw();
    lookForSound();
    const std::uint32_t bells = mem.bellCount.load(std::memory_order_acquire);
    if (bells != bellsSeen_) {
        bellsSeen_ = bells;
        // With an audio device the bell sounds through it; the terminal's
        // bell is the fallback for a console without sound.
        // A device gone without a word (its server killed) rings no bell.
        if (!mem.sound.audible.load(std::memory_order_acquire) || (audio_ && audio_->goneQuiet())) display_->ringBell();
    }
}

// The console's picture copied from the memory once, the display drawing
// from that copy alone.
void ConsoleHost::draw() {
    copyScreenFrame(shared_.memory(), frame_);
    display_->draw(frame_);
}

void ConsoleHost::resize() {
    display_->resized();
    draw();
}

}  // namespace

int runConsoleHost(const std::string& programName, const std::string& programFile, bool fullScreen) {
    shareOneHeap();
    // Zelconsole started by hand may be given any name.
    const std::string name = printable(programName);
    // Standard input, output and error are always open from here on: were
    // one closed, the console's own descriptors could take its number and
    // be replaced by /dev/null in the program's process.
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) < 0) return 1;
    auto face = chooseFace(fullScreen);
    if (!face) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), printable(face.failure().reason).c_str());
        return 1;
    }
    auto shared = createSharedConsole();
    if (!shared) {
        std::fprintf(stderr, "%s: cannot set up the console (%s)\n", name.c_str(),
                     printable(shared.failure().reason).c_str());
        return 1;
    }
    ConsoleHost host(name, programFile, std::move(*shared), std::move(*face));
    return host.run();
}

}  // namespace zel
