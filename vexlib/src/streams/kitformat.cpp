#include "streams/kitformat.h"

#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

std::string dformat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(copy);
        return out;
    }
    if (n < static_cast<int>(sizeof small)) {
        out.assign(small, n);
    } else {
        std::vector<char> big(n + 1);
        std::vsnprintf(big.data(), big.size(), format, copy);
        out.assign(big.data(), n);
    }
    va_end(copy);
    return out;
}

namespace {

// True when the float lies exactly halfway between two texts of `digits` significant digits,
// that is when its exact decimal digits number digits + 1 and end in 5. Worked on the bits, as
// integers, so that no rounding can hide or fake a tie.
bool IsExactTie(float value, int digits)
{
    if (digits < 1 || digits > 17)
        return false;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = int(bits >> 23 & 0xFF);
    uint64_t mantissa = bits & 0x7FFFFF;
    if (biased == 0xFF)
        return false; // infinity or not a number
    if (biased != 0)
        mantissa |= 0x800000;
    if (mantissa == 0)
        return false;
    const int zeros = __builtin_ctzll(mantissa);
    mantissa >>= zeros;
    const int exponent = (biased == 0 ? 1 : biased) - 150 + zeros; // value = mantissa * 2^exponent
    static const uint64_t kPowersOf10[19] = {
        1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull, 100000000ull,
        1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull,
        100000000000000ull, 1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
        1000000000000000000ull};
    const uint64_t limit = kPowersOf10[digits + 1]; // the tie's digits stay below it
    // The value's significant digits as one integer, trailing zeros dropped.
    uint64_t significant = mantissa;
    if (exponent >= 0) {
        // A tie d * 10^s is odd * 2^s with d * 5^s as the odd mantissa, so s stays small.
        if (exponent > 10)
            return false;
        significant <<= exponent;
        while (significant % 10 == 0)
            significant /= 10;
    } else {
        // m / 2^t = m * 5^t / 10^t, and m * 5^t is odd: its digits are the value's digits.
        for (int t = -exponent; t > 0 && significant < limit; --t)
            significant *= 5;
    }
    return significant >= limit / 10 && significant < limit && significant % 10 == 5;
}

} // namespace

std::string float_to_string(float value, int /*display*/, int /*width*/, int precision)
{
    double wide = value;
    // The files were first written by a runtime that rounds a tie away from zero; to_chars rounds
    // it to even. Just past the tie, still far closer to it than any other float, both agree.
    if (IsExactTie(value, precision < 1 ? 1 : precision))
        wide = std::nextafter(wide, wide > 0 ? HUGE_VAL : -HUGE_VAL);
    // to_chars never looks at the locale; "general" with a precision is printf's %g.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, wide, std::chars_format::general, precision);
    std::string text(buf, res.ptr);
    std::string::size_type e = text.find('e');
    if (e != std::string::npos) {
        // The runtime the files were first written with used three exponent digits.
        std::string::size_type digits = e + 2;
        while (text.size() - digits < 3)
            text.insert(digits, 1, '0');
    }
    return text;
}

std::string int_to_string(int value, int /*radix*/, int /*display*/, int /*width*/)
{
    return std::to_string(value);
}
