#include "host/terminal/locale_charset.h"

#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace zel {
namespace {

bool namesUtf8(std::string_view text) {
    std::string lower;
    for (const char c : text)
        if (c != '-' && c != '_') lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.find("utf8") != std::string::npos;
}

// The locale's name as the environment gives it for LC_CTYPE.
std::string_view ctypeName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

}  // namespace

TerminalCharset charsetOf(const char* codeset, std::string_view name) {
    if (codeset == nullptr) return namesUtf8(name) ? TerminalCharset::Utf8 : TerminalCharset::Ascii;
    return namesUtf8(codeset) ? TerminalCharset::Utf8 : TerminalCharset::Ascii;
}

TerminalCharset charsetOfLocale() {
    // Asked once, at the start, before any thread of the host's: the
    // locale's character set is read, and the host's own locale put back
    // as it was (the rest of the host reads and prints in the C locale).
    const char* before = std::setlocale(LC_CTYPE, nullptr);
    const std::string kept = before != nullptr ? before : "C";
    const char* loaded = std::setlocale(LC_CTYPE, "");
    const std::string codeset = loaded != nullptr ? nl_langinfo(CODESET) : "";
    std::setlocale(LC_CTYPE, kept.c_str());
    return charsetOf(loaded != nullptr ? codeset.c_str() : nullptr, ctypeName());
}

}  // namespace zel
