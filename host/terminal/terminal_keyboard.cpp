#include "host/terminal/terminal_keyboard.h"

#define NCURSES_WIDECHAR 1
#include <ncurses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zel {

int terminalBytesWaiting() {
    int n = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &n) != 0) return -1;
    return n;
}

std::vector<TerminalInput> readTerminalInput(std::size_t most) {
    std::vector<TerminalInput> inputs;
    for (std::size_t tries = 0; inputs.size() < most && tries < 2 * most; ++tries) {
        wint_t value = 0;
        const int kind = get_wch(&value);
        // Nothing there, or bytes that are no character of the terminal's
        // encoding: those are dropped, and what follows them is read on.
        if (kind == ERR) {
            if (terminalBytesWaiting() > 0) continue;
            break;
        }
        if (kind == KEY_CODE_YES) {
            const char* name = keyname(static_cast<int>(value));
            inputs.push_back(TerminalInput::key(name != nullptr ? name : "?"));
        } else {
            inputs.push_back(TerminalInput::ch(static_cast<char32_t>(value)));
        }
    }
    return inputs;
}

bool dropTerminalInput() {
    // A bound per call, so that the host's loop comes round to its signals
    // and the screen while a flood goes on.
    constexpr std::size_t kMostBytes = 1 << 20;
    char bytes[65536];
    bool emergency = false;
    for (std::size_t dropped = 0; dropped < kMostBytes && terminalBytesWaiting() > 0;) {
        const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        emergency = emergency || std::find(bytes, bytes + n, '\x03') != bytes + n;
        dropped += static_cast<std::size_t>(n);
    }
    return emergency;
}

}  // namespace zel
