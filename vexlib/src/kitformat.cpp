#include "kitformat.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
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

std::string float_to_string(float value, int /*display*/, int /*width*/, int precision)
{
    // to_chars never looks at the locale; "general" with a precision is printf's %g.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                             std::chars_format::general, precision);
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
