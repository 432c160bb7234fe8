// Reading the terminal's keys: the bytes of standard input, read in
// chunks, as characters (UTF-8) and as the keys the terminal's escape
// sequences stand for (terminal_caps.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/key_decoder.h"
#include "host/terminal/terminal_caps.h"

namespace zel {

// How long the rest of an escape sequence may take: a lone Esc is the Esc
// key once nothing has followed it for this long. Long enough for a
// function key's bytes that a slow remote link delivers up to 100 ms
// apart, short enough that Esc still ends the game within about a tenth of
// a second.
inline constexpr int kEscapeDelayMs = 120;

// What the bytes from a terminal are, as the terminal's keys and UTF-8
// characters; plain computation.
class KeyParser {
public:
    explicit KeyParser(std::vector<KeySequence> keys);

    // Parses the front of `bytes` into `out` until it holds `most` inputs.
    // With `final` false it stops before a tail that more bytes could
    // still make into a key or a character (an Esc, part of a sequence or
    // of a UTF-8 character); with `final` true that tail is taken as it is
    // (a lone Esc is Esc). Bytes that are no character are dropped.
    // Returns how many bytes it took.
    std::size_t parse(std::string_view bytes, bool final, std::size_t most, std::vector<TerminalInput>& out) const;

private:
    std::vector<KeySequence> keys_;  // sorted by their bytes
};

// The terminal's keys, read from standard input.
class TerminalKeyboard {
public:
    explicit TerminalKeyboard(std::vector<KeySequence> keys) : parser_(std::move(keys)) {}

    // What the terminal has delivered so far, up to `most` inputs: one
    // read, and a wait of up to kEscapeDelayMs for each further byte of an
    // unfinished key. `ended` is set when standard input is at its end.
    // Bytes beyond `most` inputs stay where they are.
    std::vector<TerminalInput> read(std::size_t most, bool& ended);

    // True when bytes have been read that are not taken yet.
    bool holdsBytes() const { return !pending_.empty(); }
    // Drops those bytes; true when a Ctrl+C (byte 3) was among them.
    bool dropHeld();

private:
    KeyParser parser_;
    std::string pending_;  // read from the terminal, not taken yet
};

// Reads and drops, in large reads, the bytes the terminal holds now (a
// flood such as a long paste, beyond what the console can take), up to a
// bound per call; true when a Ctrl+C (byte 3, the emergency exit) was
// among them.
bool dropTerminalInput();

}  // namespace zel
