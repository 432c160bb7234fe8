#include "host/terminal/key_parser.h"

#include <algorithm>

namespace zel {
namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the UTF-8 character a lead byte starts (0: no lead byte),
// and the range its second byte must lie in (no overlong forms, no
// surrogates, nothing beyond U+10FFFF).
struct Lead {
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};
Lead leadOf(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {};
}

// What a UTF-8 character at the front of bytes is: its length, 0 when the
// front byte is no character (dropped), -1 when more bytes could still
// finish it.
int utf8Length(std::string_view bytes, char32_t& value) {
    const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const Lead lead = leadOf(at(0));
    if (lead.length == 0) return 0;
    const auto length = static_cast<std::size_t>(lead.length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) return -1;
        const bool fits = i == 1 ? at(i) >= lead.low && at(i) <= lead.high : continuation(at(i));
        if (!fits) return 0;
    }
    value = at(0) & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (at(i) & 0x3F);
    return lead.length;
}

// An escape sequence no table has is taken whole up to its final byte, but
// no further than this: a tail held back stays short, whatever comes.
constexpr std::size_t kLongestSequence = 32;

// The bytes of the escape sequence that `rest` starts after its Esc ('['
// or 'O' first): CSI takes parameter and intermediate bytes up to a final
// byte, SS3 one character. 1 where the introducer stands alone (Alt with
// it); kUnfinished where more bytes could still end it.
std::size_t sequenceLength(std::string_view rest, bool final, std::size_t unfinished) {
    const auto at = [&rest](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    if (rest[0] == 'O') {
        if (rest.size() < 2) return final ? 1 : unfinished;
        return at(1) >= 0x20 && at(1) <= 0x7E ? 2 : 1;
    }
    std::size_t i = 1;
    while (i < rest.size() && i < kLongestSequence && at(i) >= 0x20 && at(i) <= 0x3F) ++i;
    if (i == rest.size()) return final ? i : unfinished;
    return at(i) >= 0x40 && at(i) <= 0x7E ? i + 1 : i;
}

// A cursor report at the front of `rest` (its Esc first): ESC [ row ; col
// R, each number of at most four digits. Its length; 0 where the bytes are
// none; `unfinished` where more bytes could still make them one.
std::size_t reportLength(std::string_view rest, bool final, std::size_t unfinished, CursorReport& report) {
    constexpr std::size_t kMostDigits = 4;
    const std::size_t more = final ? 0 : unfinished;
    if (rest.size() < 2) return more;
    if (rest[1] != '[') return 0;
    std::size_t i = 2;
    for (int* value : {&report.row, &report.col}) {
        const std::size_t from = i;
        *value = 0;
        while (i < rest.size() && i - from < kMostDigits && rest[i] >= '0' && rest[i] <= '9')
            *value = *value * 10 + (rest[i++] - '0');
        if (i == rest.size()) return more;
        const char end = value == &report.row ? ';' : 'R';
        if (i == from || rest[i] != end) return 0;
        ++i;
    }
    return i;
}

// Device attributes at the front of `rest` (its Esc first): ESC [ > then
// numbers (at most six digits each, an empty one 0) between semicolons,
// then c, no more than a sequence's length in all. Its length, 0 or
// `unfinished` as for a report.
std::size_t attributesLength(std::string_view rest, bool final, std::size_t unfinished, DeviceAttributes& out) {
    constexpr std::size_t kMostDigits = 6;
    const std::size_t more = final ? 0 : unfinished;
    const std::string_view start = "\x1b[>";
    if (rest.size() < start.size()) return start.starts_with(rest) ? more : 0;
    if (!rest.starts_with(start)) return 0;
    int numbers[2] = {0, 0};
    std::size_t index = 0;
    std::size_t digits = 0;
    for (std::size_t i = start.size(); i < kLongestSequence; ++i) {
        if (i == rest.size()) return more;
        const char c = rest[i];
        if (c >= '0' && c <= '9') {
            if (++digits > kMostDigits) return 0;
            if (index < 2) numbers[index] = numbers[index] * 10 + (c - '0');
        } else if (c == ';') {
            ++index;
            digits = 0;
        } else if (c == 'c') {
            out = {numbers[0], numbers[1]};
            return i + 1;
        } else {
            return 0;
        }
    }
    return 0;
}

}  // namespace

// What the front of the bytes is, Esc taken as the byte it is.
struct KeyParser::Front {
    std::size_t length = 0;  // 0: unfinished
    bool fromTable = false;  // a key of the tables
    bool dropped = false;    // no character: its bytes are dropped
    TerminalKey key;
};

KeyParser::KeyParser(std::vector<KeySequence> keys) : keys_(std::move(keys)) {
    // The first of two keys with the same bytes stays (the entry's come
    // before the common forms).
    std::stable_sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.bytes < b.bytes; });
    keys_.erase(
        std::unique(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.bytes == b.bytes; }),
        keys_.end());
    std::erase_if(keys_, [](const KeySequence& k) { return k.bytes.empty(); });
    keys_.shrink_to_fit();  // kept for the session's length: no room to spare
    for (const KeySequence& k : keys_) {
        longest_ = std::max(longest_, k.bytes.size());
        starts_.set(static_cast<unsigned char>(k.bytes[0]));
    }
}

const KeySequence* KeyParser::find(std::string_view bytes) const {
    const auto k = std::lower_bound(keys_.begin(), keys_.end(), bytes,
                                    [](const KeySequence& key, std::string_view b) { return key.bytes < b; });
    return k != keys_.end() && k->bytes == bytes ? &*k : nullptr;
}

bool KeyParser::extended(std::string_view bytes) const {
    // The keys longer than bytes that start with them come right after
    // where bytes would stand.
    auto k = std::upper_bound(keys_.begin(), keys_.end(), bytes,
                              [](std::string_view b, const KeySequence& key) { return b < key.bytes; });
    return k != keys_.end() && k->bytes.starts_with(bytes);
}

KeyParser::Front KeyParser::front(std::string_view rest, bool final) const {
    const auto b = static_cast<unsigned char>(rest[0]);
    if (starts_.test(b)) {
        if (!final && rest.size() < longest_ && extended(rest)) return {};
        for (std::size_t length = std::min(rest.size(), longest_); length > 0; --length)
            if (const KeySequence* k = find(rest.substr(0, length))) return {length, true, false, k->key};
    }
    if (b < 0x80) return {1, false, false, TerminalKey::ch(b)};
    char32_t value = 0;
    const int length = utf8Length(rest, value);
    if (length < 0 && !final) return {};
    if (length <= 0) return {1, false, true, {}};
    return {static_cast<std::size_t>(length), false, false, TerminalKey::ch(value)};
}

// After an Esc that starts no key of the tables: the key it makes with what
// follows, and how many of the bytes after it that takes.
std::size_t KeyParser::afterEscape(std::string_view rest, bool final, std::vector<TerminalKey>& keys) const {
    const TerminalKey esc = TerminalKey::ch(27);
    if (rest.empty()) {
        if (!final) return kUnfinished;
        keys.push_back(esc);
        return 0;
    }
    const Front next = front(rest, final);
    if (next.length == 0) return kUnfinished;
    if (next.fromTable) {
        if (next.key.kind == TerminalKey::Kind::Function || next.key.kind == TerminalKey::Kind::Cursor) {
            keys.push_back(next.key.withAlt());
            return next.length;
        }
        keys.push_back(esc);  // before a named key, as before its plain byte
        return 0;
    }
    const char32_t c = next.key.character;
    if (!next.dropped && (c == U'[' || c == U'O')) {
        const std::size_t length = sequenceLength(rest, final, kUnfinished);
        if (length == kUnfinished) return kUnfinished;
        keys.push_back(length == 1 ? next.key.withAlt() : TerminalKey::unknown());
        return length;
    }
    if (!next.dropped && c > 32 && c != 127) {
        keys.push_back(next.key.withAlt());
        return next.length;
    }
    keys.push_back(esc);  // before a space, a control character, Esc
    return 0;
}

KeyParser::Parsed KeyParser::parse(std::string_view bytes, bool final, std::size_t most, OwedReplies owed) const {
    Parsed out;
    std::size_t i = 0;
    while (i < bytes.size() && out.keys.size() < most) {
        const std::string_view rest = bytes.substr(i);
        // A reply owed: its bytes, or a front that could still become them,
        // are not read as a key.
        std::size_t replyLength = 0;
        bool unfinished = false;
        if (owed.cursor && !out.report && rest[0] == '\x1b') {
            CursorReport r;
            const std::size_t length = reportLength(rest, final, kUnfinished, r);
            unfinished = length == kUnfinished;
            if (!unfinished && length > 0) {
                out.report = r;
                replyLength = length;
            }
        }
        if (replyLength == 0 && owed.attributes && !out.attributes && rest[0] == '\x1b') {
            DeviceAttributes a;
            const std::size_t length = attributesLength(rest, final, kUnfinished, a);
            unfinished = unfinished || length == kUnfinished;
            if (length != kUnfinished && length > 0) {
                out.attributes = a;
                replyLength = length;
            }
        }
        if (replyLength > 0) {
            i += replyLength;
            continue;
        }
        if (unfinished) break;
        const Front f = front(rest, final);
        if (f.length == 0) break;
        if (f.fromTable || f.dropped || f.key.character != 27) {
            if (!f.dropped) out.keys.push_back(f.key);
            i += f.length;
            continue;
        }
        const std::size_t after = afterEscape(rest.substr(1), final, out.keys);
        if (after == kUnfinished) break;
        i += 1 + after;
    }
    out.taken = i;
    return out;
}

KeyParser::Parsed KeyReader::parsed(bool final, std::size_t most) {
    // A reply is looked for only in bytes that came in its time.
    const auto owedNow = [this](std::optional<std::int64_t>& until) {
        if (until && lastAtNs_ > *until) until.reset();
        return until.has_value();
    };
    const OwedReplies owed{owedNow(reportUntil_), owedNow(attributesUntil_)};
    KeyParser::Parsed parsed = parser_.parse(held_, final, most, owed);
    if (parsed.report) {
        report_ = parsed.report;
        reportUntil_.reset();
    }
    if (parsed.attributes) {
        attributes_ = parsed.attributes;
        attributesUntil_.reset();
    }
    return parsed;
}

std::vector<TerminalKey> KeyReader::take(bool final) {
    KeyParser::Parsed parsed = this->parsed(final, KeyParser::kAll);
    held_.erase(0, parsed.taken);
    return std::move(parsed.keys);
}

std::vector<TerminalKey> KeyReader::arrive(std::string_view bytes, std::int64_t atNs, std::size_t most) {
    std::vector<TerminalKey> keys = wait(atNs);
    held_.append(bytes);
    lastAtNs_ = atNs;
    const std::size_t room = most - std::min(most, keys.size());
    KeyParser::Parsed parsed = this->parsed(false, room);
    keys.insert(keys.end(), parsed.keys.begin(), parsed.keys.end());
    if (parsed.keys.size() < room || parsed.taken == held_.size()) {
        held_.erase(0, parsed.taken);
        return keys;
    }
    // The room is full: the bytes beyond it are dropped unread, as a flood
    // is, never taken apart key by key.
    const std::string rest = held_.substr(parsed.taken);
    if (rest.find('\x03') != std::string::npos) keys.push_back(TerminalKey::ch(3));
    dropped(rest, atNs);
    return keys;
}

std::vector<TerminalKey> KeyReader::wait(std::int64_t nowNs) {
    if (held_.empty() || nowNs - lastAtNs_ < kEscapeDelayNs) return {};
    return take(true);
}

std::vector<TerminalKey> KeyReader::end() { return take(true); }

std::optional<std::int64_t> KeyReader::deadline() const {
    if (held_.empty()) return std::nullopt;
    return lastAtNs_ + kEscapeDelayNs;
}

void KeyReader::dropped(std::string_view last, std::int64_t atNs) {
    // An unfinished key is at most a sequence's length: the bytes before
    // that are whole keys, dropped.
    held_ = last.substr(last.size() - std::min(last.size(), kLongestSequence));
    lastAtNs_ = atNs;
    take(false);
}

}  // namespace zel
