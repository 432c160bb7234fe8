// The character set the terminal takes, as the user's locale says: UTF-8,
// or ASCII alone (a C or POSIX locale, ISO-8859-1, an SSH login that
// forwarded no locale), where the glyphs of the console are drawn with the
// entry's line drawing set and the nearest ASCII (ascii_glyphs.h). Decided
// once at the host's start and handed to the terminal display.
#pragma once

#include <string_view>

namespace zel {

enum class TerminalCharset {
    Utf8,   // every glyph as it is, in UTF-8
    Ascii,  // bytes below 128 only
};

// The character set of the locale the environment names for LC_CTYPE
// (LC_ALL, LC_CTYPE, LANG). The host's own locale is left as it is.
TerminalCharset charsetOfLocale();

// The character set of a locale: `codeset` its nl_langinfo(CODESET), or
// null where the locale named `name` is not installed here, when the name
// alone tells (a login that forwards en_US.UTF-8 to a server without it
// still has a UTF-8 terminal).
TerminalCharset charsetOf(const char* codeset, std::string_view name);

}  // namespace zel
