// Reading the terminal's keys: the bytes of standard input, read in
// chunks, as whole keys (key_parser.h), the rest of an unfinished key
// waited for up to the escape delay.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/terminal/key_parser.h"

namespace zel {

// The terminal's keys, read from standard input.
class TerminalKeyboard {
public:
    explicit TerminalKeyboard(std::vector<KeySequence> keys) : reader_(KeyParser(std::move(keys))) {}

    // One read of what the terminal has delivered (standard input is
    // readable): the whole keys it completes, in order. `ended` is set at
    // the end of input, and the tail held back is then taken as it is. At
    // most `most` keys: the bytes beyond them are dropped (but a Ctrl+C).
    std::vector<TerminalKey> read(std::size_t most, bool& ended);
    // The tail held back as it is, once nothing has followed it for the
    // escape delay; nothing before that.
    std::vector<TerminalKey> due();
    // When due() has keys to give, monotonic; nothing when no tail is held.
    std::optional<std::int64_t> deadline() const { return reader_.deadline(); }

    // A cursor report owed until untilNs is taken out of the keys, and
    // given by report() (key_parser.h).
    void expectReport(std::int64_t untilNs) { reader_.expectReport(untilNs); }
    std::optional<CursorReport> report() { return reader_.report(); }
    // The secondary device attributes likewise.
    void expectAttributes(std::int64_t untilNs) { reader_.expectAttributes(untilNs); }
    std::optional<DeviceAttributes> attributes() { return reader_.attributes(); }

    // Reads and drops, in large reads, the bytes the terminal holds now (a
    // flood such as a long paste, beyond what the console can take), up to
    // a bound per call; a key cut short at the end of them is held. True
    // when a Ctrl+C (byte 3, the emergency exit) was among them. After a
    // read that took all the terminal held, its keys all in the room,
    // there is nothing to drop and the terminal is not asked.
    bool dropWaiting();

private:
    KeyReader reader_;
    bool tookAll_ = false;  // the last read took all the terminal held, and every key had room
};

}  // namespace zel
