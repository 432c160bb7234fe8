// What the bytes from a terminal are as whole keys, and the escape delay:
// plain computations, with no reading and no clock of their own (the
// terminal keyboard reads, terminal_keyboard.h).
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/terminal/terminal_key.h"

namespace zel {

// How long the rest of a key may take: a lone Esc is the Esc key once
// nothing has followed it for this long. Long enough for a function key's
// bytes that a slow remote link delivers up to 100 ms apart, short enough
// that Esc still ends the game within about a tenth of a second.
inline constexpr std::int64_t kEscapeDelayNs = 120'000'000;

// A terminal's report of where its cursor stands (ESC [ row ; col R), as
// it counts (from 1 where its entry's reply says %i).
struct CursorReport {
    int row = 0;
    int col = 0;
    bool operator==(const CursorReport&) const = default;
};

// A terminal's secondary device attributes (ESC [ > kind ; version ; ...
// c): what kind of terminal it says it is (PuTTY: 0 and 136, xterm: 41 and
// its patch level, VTE: 65 and its version, tmux: 84).
struct DeviceAttributes {
    int kind = 0;
    int version = 0;
    bool operator==(const DeviceAttributes&) const = default;
};

// The replies the terminal owes (the parser takes the first of each out of
// the keys).
struct OwedReplies {
    bool cursor = false;      // a cursor report
    bool attributes = false;  // the secondary device attributes
};

// The terminal's bytes as keys: the longest of the key sequences that the
// bytes start with, else a UTF-8 character. Esc before a character (but a
// space or a control character) or before a function or cursor key makes
// it Alt with that key; before a named key (the keypad's Enter, a
// Backspace of more than one byte) or a plain byte it stays Esc. An escape
// sequence that no table has is one unknown key, never a row of
// characters. Bytes that are no character are dropped.
class KeyParser {
public:
    explicit KeyParser(std::vector<KeySequence> keys);

    struct Parsed {
        std::vector<TerminalKey> keys;
        std::size_t taken = 0;                       // the bytes of those keys (and the replies)
        std::optional<CursorReport> report;          // where one was owed and came
        std::optional<DeviceAttributes> attributes;  // where they were owed and came
    };
    // The whole keys at the front of `bytes`. With `final` false it stops
    // before a tail that more bytes could still make into another key or
    // character (an Esc, part of a sequence or of a UTF-8 character); with
    // `final` true that tail is taken as it is (a lone Esc is Esc).
    // It stops after `most` keys as well. Where `owed` says so, the first
    // cursor report among the bytes is that, not a key (xterm's Shift+F3
    // has the same form, ESC [ 1 ; 2 R), and the first device attributes
    // are those; the ones after them are keys.
    Parsed parse(std::string_view bytes, bool final, std::size_t most = kAll, OwedReplies owed = {}) const;
    static constexpr std::size_t kAll = static_cast<std::size_t>(-1);

private:
    struct Front;
    Front front(std::string_view rest, bool final) const;
    const KeySequence* find(std::string_view bytes) const;
    bool extended(std::string_view bytes) const;
    static constexpr std::size_t kUnfinished = static_cast<std::size_t>(-1);
    std::size_t afterEscape(std::string_view rest, bool final, std::vector<TerminalKey>& keys) const;

    std::vector<KeySequence> keys_;  // sorted by their bytes
    std::size_t longest_ = 0;        // the longest key's bytes
    std::bitset<256> starts_;        // the bytes a key starts with
};

// The escape delay over bytes and the times they arrived: whole keys out,
// and the time by which a tail held back (an unfinished key) is taken as
// it is. More bytes within kEscapeDelayNs of the last may finish it; after
// that the tail is what it was (a lone Esc is Esc, Esc and O is Alt+O).
class KeyReader {
public:
    explicit KeyReader(KeyParser parser) : parser_(std::move(parser)) {}

    // Bytes that arrived at atNs: a tail held longer than the delay is
    // taken as it is first, then the whole keys the bytes make, at most
    // `most` of them: the bytes beyond those are dropped unread as a flood
    // is (a Ctrl+C among them still comes, as the last key).
    std::vector<TerminalKey> arrive(std::string_view bytes, std::int64_t atNs, std::size_t most = KeyParser::kAll);
    // Until untilNs (monotonic) the terminal owes a cursor report: the
    // first one that arrives by then is taken out of the keys (report()).
    // After that time the same bytes are keys again.
    void expectReport(std::int64_t untilNs) { reportUntil_ = untilNs; }
    // The report that came, once; nothing while none has.
    std::optional<CursorReport> report() { return std::exchange(report_, std::nullopt); }
    // The same for the secondary device attributes (ESC [ > c), owed apart
    // from a cursor report: either may come first.
    void expectAttributes(std::int64_t untilNs) { attributesUntil_ = untilNs; }
    std::optional<DeviceAttributes> attributes() { return std::exchange(attributes_, std::nullopt); }
    // Nothing came until nowNs: the held tail as it is, once its delay is
    // over.
    std::vector<TerminalKey> wait(std::int64_t nowNs);
    // The input has ended: the held tail as it is.
    std::vector<TerminalKey> end();
    // When the held tail is to be taken as it is; nothing when none is held.
    std::optional<std::int64_t> deadline() const;
    // Bytes were dropped unread (a flood), the last of them `last`, at
    // atNs: what was held went with them, and only a key that `last` ends
    // unfinished is held.
    void dropped(std::string_view last, std::int64_t atNs);

private:
    std::vector<TerminalKey> take(bool final);
    KeyParser::Parsed parsed(bool final, std::size_t most);

    KeyParser parser_;
    std::optional<std::int64_t> reportUntil_;  // a cursor report is owed until then
    std::optional<CursorReport> report_;
    std::optional<std::int64_t> attributesUntil_;  // the device attributes are owed until then
    std::optional<DeviceAttributes> attributes_;
    std::string held_;           // the bytes of an unfinished key
    std::int64_t lastAtNs_ = 0;  // when the last of them arrived
};

}  // namespace zel
