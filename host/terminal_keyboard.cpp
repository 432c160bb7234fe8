#include "terminal_keyboard.h"

#define NCURSES_WIDECHAR 1
#include <ncurses.h>

namespace zel {

std::vector<TerminalInput> readTerminalInput() {
    // A bound on one read, so that a flood of input cannot hold the host.
    constexpr std::size_t kMostAtOnce = 1024;
    std::vector<TerminalInput> inputs;
    while (inputs.size() < kMostAtOnce) {
        wint_t value = 0;
        const int kind = get_wch(&value);
        if (kind == ERR) break;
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
