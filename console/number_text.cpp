// Numbers to text and back: the number fields "##", "###" and "###.#", the
// text of a number with its sign position, and reading a number from text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/program_error.h"

namespace zel {
namespace {

// The exact decimal expansion of |value| (a single-precision value widened
// to double without change) rounded to `decimals` digits after the point,
// the last digit raised when the first digit dropped is 5 or more.
std::string roundedDigits(float value, int decimals) {
    // Below 2^31 the value times ten is exact in a double (the float's 24
    // bits and the ten's 4), and so is adding a half wherever that can
    // reach the next whole number: its floor is the exact rounding.
    const double scaled = std::fabs(static_cast<double>(value)) * (decimals > 0 ? 10.0 : 1.0);
    if (decimals <= 1 && scaled < 2147483648.0) {
        std::string digits = std::to_string(static_cast<std::uint64_t>(std::floor(scaled + 0.5)));
        if (decimals == 0) return digits;
        if (digits.size() < 2) digits.insert(digits.begin(), '0');
        digits.insert(digits.end() - 1, '.');
        return digits;
    }
    // 160 places hold every digit of any finite single-precision value.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.160f", std::fabs(static_cast<double>(value)));
    std::string s(buf);
    const auto point = s.find('.');
    std::string intPart = s.substr(0, point);
    std::string frac = s.substr(point + 1);
    std::string digits = intPart + frac.substr(0, static_cast<std::size_t>(decimals));
    const bool up = frac[static_cast<std::size_t>(decimals)] >= '5';
    bool carry = false;
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0)
            carry = true;
        else
            ++digits[static_cast<std::size_t>(i)];
    }
    // Drop leading zeros of the whole part, keeping one. The text is built
    // by appending only (an insert at the front draws a false -Wrestrict
    // from GCC 12 at -O3).
    const std::size_t intLen = digits.size() - static_cast<std::size_t>(decimals);
    std::size_t lead = 0;
    if (!carry)
        while (lead + 1 < intLen && digits[lead] == '0') ++lead;
    std::string out;
    out.reserve(digits.size() + 2);
    if (carry) out.push_back('1');
    out.append(digits, lead, intLen - lead);
    if (decimals > 0) {
        out.push_back('.');
        out.append(digits, intLen, std::string::npos);
    }
    return out;
}

}  // namespace

std::string formatNumber(std::string_view format, float value) {
    int width = 0;
    int decimals = 0;
    if (format == "##") {
        width = 2;
    } else if (format == "###") {
        width = 3;
    } else if (format == "###.#") {
        width = 5;
        decimals = 1;
    } else {
        throw ProgramError(kIllegalFunctionCall);
    }
    if (!std::isfinite(value)) throw ProgramError(kIllegalFunctionCall);
    std::string text = roundedDigits(value, decimals);
    // A negative value keeps its sign even when it rounds to zero: -0.04
    // under "###.#" is " -0.0". Negative zero has none.
    if (value < 0) text.insert(text.begin(), '-');
    if (static_cast<int>(text.size()) > width) return "%" + text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string numberToText(float x) {
    std::string body;
    const double v = std::fabs(static_cast<double>(x));
    if (v == std::floor(v) && v < 1e7) {
        body = std::to_string(static_cast<long long>(v));
    } else {
        // Up to seven significant digits, as a single-precision value has.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.7G", v);
        body = buf;
        const auto e = body.find('E');
        std::string mant = body.substr(0, e);
        const std::string exp = e == std::string::npos ? "" : body.substr(e);
        if (mant.find('.') != std::string::npos) {
            while (!mant.empty() && mant.back() == '0') mant.pop_back();
            if (!mant.empty() && mant.back() == '.') mant.pop_back();
        }
        if (mant.size() > 1 && mant[0] == '0' && mant[1] == '.') mant.erase(0, 1);
        body = mant + exp;
    }
    return (x < 0 ? "-" : " ") + body;
}

float textToNumber(std::string_view text) {
    // Collect what can continue a number, skipping blanks, tabs, line feeds
    // and carriage returns wherever they stand.
    std::string num;
    enum { Sign, Whole, Fraction, ExpSign, ExpDigits } state = Sign;
    bool anyDigit = false;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;
        const bool digit = ch >= '0' && ch <= '9';
        if (state == Sign && (ch == '+' || ch == '-')) {
            num.push_back(ch);
            state = Whole;
        } else if ((state == Sign || state == Whole) && digit) {
            num.push_back(ch);
            anyDigit = true;
            state = Whole;
        } else if ((state == Sign || state == Whole) && ch == '.') {
            num.push_back(ch);
            state = Fraction;
        } else if (state == Fraction && digit) {
            num.push_back(ch);
            anyDigit = true;
        } else if ((state == Whole || state == Fraction) && anyDigit &&
                   (ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd')) {
            num.push_back('e');
            state = ExpSign;
        } else if ((state == ExpSign && (ch == '+' || ch == '-')) ||
                   ((state == ExpSign || state == ExpDigits) && digit)) {
            num.push_back(ch);
            state = ExpDigits;
        } else {
            break;
        }
    }
    if (!anyDigit) return 0.0f;
    // A dangling exponent mark reads as no exponent.
    while (!num.empty() && (num.back() == 'e' || num.back() == '+' || num.back() == '-')) num.pop_back();
    const double v = std::strtod(num.c_str(), nullptr);
    if (!std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38) throw ProgramError(kOverflow);
    return static_cast<float>(v);
}

}  // namespace zel
