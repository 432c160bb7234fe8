#include "host/terminal/terminal_keyboard.h"

#define NCURSES_WIDECHAR 1
#include <ncurses.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zel {

int terminalBytesWaiting() {
    int n = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &n) != 0) return -1;
    return n;
}

std::vector<TerminalInput> readTerminalInput() {
    // A bound on one read, so that a flood of input cannot hold the host.
    constexpr std::size_t kMostAtOnce = 1024;
    std::vector<TerminalInput> inputs;
    for (std::size_t tries = 0; inputs.size() < kMostAtOnce && tries < 2 * kMostAtOnce; ++tries) {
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

}  // namespace zel
