// Whether a terminal decodes UTF-8 where the locale says it does not (PuTTY
// over SSH to a login with no locale decodes it, and takes no line drawing
// set while it does; xterm started in a C locale does not): the cursor
// placed, one character of the console's written in UTF-8, the terminal
// asked where its cursor stands (u7). One column on: it decodes UTF-8. Two
// (each byte a character of its own), anything else, or no reply within
// the time limit: it takes ASCII alone. The reply is read among the
// terminal's keys (KeyReader::expectReport). Plain computation: bytes and
// times in, the answer out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "host/terminal/key_parser.h"
#include "host/terminal/terminal_caps.h"

namespace zel {

// How long the terminal may take to reply: a slow remote link's round
// trip, well within it; a terminal that does not answer is taken as one
// that does not decode UTF-8 after this.
inline constexpr std::int64_t kUtf8ProbeTimeLimitNs = 2'000'000'000;

enum class Utf8Answer {
    Waiting,  // no reply yet, within the time limit
    Utf8,     // the terminal decodes UTF-8
    Ascii,    // it does not, or did not say in time
};

class Utf8Probe {
public:
    // Where the entry can ask for the cursor's place (u7) and its reply
    // (u6) is ESC [ row ; col R: the probe at row and col (from 0), sent at
    // sentNs (monotonic). Nothing otherwise.
    static std::optional<Utf8Probe> forEntry(const TerminalCaps& caps, int row, int col, std::int64_t sentNs);

    // The bytes to write: the cursor placed, the character, the request.
    const std::string& request() const { return request_; }
    // Until when a reply counts as one.
    std::int64_t deadline() const { return sentNs_ + kUtf8ProbeTimeLimitNs; }
    // What the reply says (a report that is not this probe's place, one
    // column on, says ASCII).
    Utf8Answer replied(const CursorReport& report) const;
    // At nowNs with no reply: Waiting within the time limit, else Ascii.
    Utf8Answer unanswered(std::int64_t nowNs) const;

    // The character written: U+00B7, the console's middle dot. Its bytes,
    // C2 B7, are two printable characters in ISO-8859-1, so that a terminal
    // that does not decode UTF-8 moves two columns on. U+2500 would not do:
    // 94 and 80 are C1 controls there, which xterm ignores, and moves one.
    // Like the box glyphs it is ambiguous in width: a terminal that draws
    // those two columns wide moves two on and keeps to ASCII too.
    static constexpr const char* kCharacter = "\xC2\xB7";

private:
    Utf8Probe(std::string request, int row, int col, std::int64_t sentNs)
        : request_(std::move(request)), row_(row), col_(col), sentNs_(sentNs) {}

    std::string request_;
    int row_;  // where the reply says the cursor stands after one column, as it counts
    int col_;
    std::int64_t sentNs_;
};

}  // namespace zel
