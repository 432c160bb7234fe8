#include "host/terminal/parameter_format.h"

#include <cctype>
#include <cstddef>
#include <string>

namespace zel {
namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

Expected<void> numbersOnly(std::string_view control) {
    constexpr std::string_view kConversions = "doxXsc";
    for (std::size_t i = 0; i < control.size(); ++i) {
        if (control[i] != '%') continue;
        if (++i == control.size()) break;
        const char code = control[i];
        // %l pushes the length of a string; %s prints one.
        if (code == 'l' || code == 's') return Failure{"takes a string where a number goes"};
        // Constants and quoted characters: their text is no code.
        if (code == '\'') {
            i += 2;
            continue;
        }
        if (code == '{') {
            while (i < control.size() && control[i] != '}') ++i;
            continue;
        }
        // A printf-like field: [:]flags width[.precision] conversion.
        if (code != ':' && code != '-' && code != '+' && code != '#' && code != ' ' && code != '.' && !isDigit(code))
            continue;  // %%, %c, %d, %p1, %i, %? … and codes tiparm ignores
        if (code == ':') ++i;
        while (i < control.size() && (control[i] == '-' || control[i] == '+' || control[i] == '#' || control[i] == ' '))
            ++i;
        for (int part = 0; part < 2 && i < control.size(); ++part) {
            int value = 0;
            while (i < control.size() && isDigit(control[i])) {
                value = value * 10 + (control[i] - '0');
                if (value > kWidestField)
                    return Failure{"prints a number in a field wider than " + std::to_string(kWidestField)};
                ++i;
            }
            if (part == 0 && i < control.size() && control[i] == '.')
                ++i;
            else
                break;
        }
        if (i < control.size() && control[i] == 's') return Failure{"takes a string where a number goes"};
        if (i < control.size() && kConversions.find(control[i]) == std::string_view::npos)
            --i;  // not a field after all
    }
    return {};
}

}  // namespace zel
