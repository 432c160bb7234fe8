#include "host/terminal/terminal_give_back.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "host/terminal/terminal_output.h"

namespace zel {

std::string giveBackSequence(const TerminalCaps& caps, int lastRow) {
    std::string back = "\x18";
    back += caps.cursorTo(lastRow, 0);
    back += caps.plain;
    // The ordinary character set, where sgr0 does not say so itself (on a
    // terminal that takes ASCII alone the picture draws its lines in the
    // line drawing set).
    if (caps.plain.find(caps.charsetOff) == std::string::npos) back += caps.charsetOff;
    if (caps.colours > 0) back += caps.ownColours + caps.clearLine;
    back += caps.cursorNormal + caps.keypadOff + caps.leaveScreen;
    return back;
}

void giveBackTerminal(const GiveBack& back, bool sizeToo, std::int64_t deadlineNs) noexcept {
    if (back.outputFd >= 0) {
        const bool whole =
            writeWithin(back.outputFd, back.bytes.data(), back.bytes.size(), deadlineNs) == back.bytes.size();
        // The size the terminal had, unless the user chose another since.
        winsize ws{};
        if (whole && sizeToo && !back.sizeBack.empty() && ioctl(back.outputFd, TIOCGWINSZ, &ws) == 0 &&
            ws.ws_row == back.askedRows && ws.ws_col == back.askedCols)
            writeWithin(back.outputFd, back.sizeBack.data(), back.sizeBack.size(), deadlineNs);
    }
    // At once, not once the output has drained: a terminal that does not
    // read would hold a drain for ever.
    if (back.haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &back.modes);
    if (back.outputFlags >= 0) fcntl(STDOUT_FILENO, F_SETFL, back.outputFlags);
}

}  // namespace zel
