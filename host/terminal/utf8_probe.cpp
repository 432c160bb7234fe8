/*
 * Builds the probe's bytes together with the report a one-column move would give, which replied
 * then needs only to compare.
 */
#include "host/terminal/utf8_probe.h"

namespace zel {

std::optional<Utf8Probe> Utf8Probe::forEntry(const TerminalCaps& caps, int row, int col, std::int64_t sentNs) {
    if (caps.askCursor.empty()) return std::nullopt;
    // The reply's numbers from 1 (%i, every common entry's) or from 0.
    int base = 0;
    if (caps.cursorReply == "\x1b[%i%d;%dR")
        base = 1;
    else if (caps.cursorReply != "\x1b[%d;%dR")
        return std::nullopt;
    std::string request = caps.cursorTo(row, col) + kCharacter + caps.askCursor;
    // With %i, a probe at row 0, col 0 expects 1;2, while a terminal that moved two columns
    // reports 1;3.
    return Utf8Probe(std::move(request), row + base, col + 1 + base, sentNs);
}

Utf8Answer Utf8Probe::replied(const CursorReport& report) const {
    return report.row == row_ && report.col == col_ ? Utf8Answer::Utf8 : Utf8Answer::Ascii;
}

Utf8Answer Utf8Probe::unanswered(std::int64_t nowNs) const {
    // The deadline itself still counts as waiting.
    return nowNs <= deadline() ? Utf8Answer::Waiting : Utf8Answer::Ascii;
}

}  // namespace zel
