/*
 * Trims by character classes and turns integers into decimal text with to_chars. Its parsers skip
 * leading white space and a sign and read only the leading number. They never fail: no digits give
 * 0, and values out of range are clamped.
 */
#include "streams/stringhelpers.h"

#include <cfloat>
#include <charconv>
#include <climits>

bool IsTrimChar(char ch, int flags)
{
    return ((flags & TRIM_SPACE) && ch == ' ') || ((flags & TRIM_TAB) && ch == '\t') ||
           ((flags & TRIM_CRLF) && (ch == '\r' || ch == '\n')) ||
           ((flags & TRIM_DIGITS) && ch >= '0' && ch <= '9');
}

std::string Trim(const std::string& s, int flags)
{
    size_t begin = 0;
    size_t end = s.size();
    // Left and right trimming are chosen independently; a string made only of trim characters
    // becomes empty.
    if (flags & TRIM_LEFT) {
        while (begin < end && IsTrimChar(s[begin], flags))
            ++begin;
    }
    if (flags & TRIM_RIGHT) {
        while (end > begin && IsTrimChar(s[end - 1], flags))
            --end;
    }
    return s.substr(begin, end - begin);
}

namespace {

template <class T> std::string ToDecimal(T value)
{
    // 16 bytes hold the longest text, "-2147483648", which has 11 characters.
    char buf[16];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// The white space a formatted stream extraction skips in the classic locale.
bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Position after the leading blanks and the sign; negative tells whether the sign was '-'.
size_t SkipBlanksAndSign(const std::string& s, bool& negative)
{
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    return i;
}

// The magnitude of the leading digits, or limit when it is larger.
unsigned long long ReadMagnitude(const std::string& s, size_t i, unsigned long long limit)
{
    unsigned long long value = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        value = value * 10 + static_cast<unsigned>(s[i] - '0');
        // value never exceeds limit before the next digit, so value * 10 + 9 cannot overflow with
        // the limits used here.
        if (value > limit)
            return limit;
    }
    return value;
}

} // namespace

std::string IntToString(int value)
{
    return ToDecimal(value);
}

std::string UIntToString(unsigned value)
{
    return ToDecimal(value);
}

int StringToInt(const std::string& s)
{
    bool negative = false;
    size_t i = SkipBlanksAndSign(s, negative);
    if (negative) {
        // A limit one past INT_MAX lets "-2147483648" reach INT_MIN, and a longer negative number
        // such as "-9999999999" also clamps there.
        unsigned long long limit = static_cast<unsigned long long>(INT_MAX) + 1;
        return static_cast<int>(-static_cast<long long>(ReadMagnitude(s, i, limit)));
    }
    return static_cast<int>(ReadMagnitude(s, i, INT_MAX));
}

unsigned StringToUInt(const std::string& s)
{
    bool negative = false;
    size_t i = SkipBlanksAndSign(s, negative);
    // Any negative text, such as "-5", gives 0.
    return negative ? 0 : static_cast<unsigned>(ReadMagnitude(s, i, UINT_MAX));
}

float StringToFloat(const std::string& s)
{
    bool negative = false;
    const size_t start = SkipBlanksAndSign(s, negative);
    // Find the extent of digits[.digits][e[sign]digits], noting the decimal order of magnitude
    // of the mantissa to tell an overflow from an underflow.
    size_t i = start;
    size_t digits = 0;
    // order counts the integer digits from the first nonzero one, minus the zeros right after the
    // point that come before a nonzero digit: "120.5" gives 3, and "0.004" gives -2.
    long order = 0;
    bool seenNonZero = false;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
        seenNonZero = seenNonZero || s[i] != '0';
        if (seenNonZero)
            ++order;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
            seenNonZero = seenNonZero || s[i] != '0';
            if (!seenNonZero)
                --order;
        }
    }
    // Text with no digit at all, such as "." or "abc", gives 0.
    if (digits == 0)
        return 0.0f;
    size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        bool expNegative = false;
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+')) {
            expNegative = s[j] == '-';
            ++j;
        }
        if (j < s.size() && IsDigit(s[j])) {
            // The exponent is clamped at 100000, which is enough to tell overflow from underflow
            // while keeping order small.
            long exponent = static_cast<long>(ReadMagnitude(s, j, 100000));
            order += expNegative ? -exponent : exponent;
            while (j < s.size() && IsDigit(s[j]))
                ++j;
            // An 'e' with no digits after it, as in "1e", stays outside the number parsed.
            end = j;
        }
    }
    float value = 0.0f;
    std::from_chars_result res = std::from_chars(s.data() + start, s.data() + end, value);
    // Example: "5e40" has order 41 and becomes FLT_MAX; "5e-60" has order -59 and becomes 0.
    if (res.ec == std::errc::result_out_of_range)
        value = order > 0 ? FLT_MAX : 0.0f;
    // from_chars is given the text after the sign, so the sign is applied here.
    return negative ? -value : value;
}
