#include "host/terminal/terminal_keyboard.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "link/monotonic_clock.h"

namespace zel {
namespace {

// How many bytes the terminal holds that have not been read yet (-1 when
// it cannot say).
int terminalBytesWaiting() {
    int n = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &n) != 0) return -1;
    return n;
}

}  // namespace

std::vector<TerminalKey> TerminalKeyboard::read(std::size_t most, bool& ended) {
    ended = false;
    char bytes[4096];
    ssize_t n = 0;
    do n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    while (n < 0 && errno == EINTR);
    if (n > 0) {
        std::vector<TerminalKey> keys =
            reader_.arrive(std::string_view(bytes, static_cast<std::size_t>(n)), monotonicNs(), most);
        // A read short of its buffer took all the terminal held; where its
        // keys all had room, nothing was dropped: no flood to drop.
        tookAll_ = static_cast<std::size_t>(n) < sizeof bytes && keys.size() < most;
        return keys;
    }
    tookAll_ = false;
    // A read that finds not one byte is the end of the input.
    ended = n == 0;
    return ended ? reader_.end() : std::vector<TerminalKey>{};
}

std::vector<TerminalKey> TerminalKeyboard::due() { return reader_.wait(monotonicNs()); }

bool TerminalKeyboard::dropWaiting() {
    // A bound per call, so that the host's loop comes round to its signals
    // and the screen while a flood goes on.
    constexpr std::size_t kMostBytes = 1 << 20;
    if (std::exchange(tookAll_, false)) return false;
    char bytes[65536];
    bool emergency = false;
    ssize_t last = 0;
    for (std::size_t dropped = 0; dropped < kMostBytes && terminalBytesWaiting() > 0;) {
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        emergency = emergency || std::find(bytes, bytes + n, '\x03') != bytes + n;
        dropped += static_cast<std::size_t>(n);
        last = n;
    }
    if (last > 0) reader_.dropped(std::string_view(bytes, static_cast<std::size_t>(last)), monotonicNs());
    return emergency;
}

}  // namespace zel
