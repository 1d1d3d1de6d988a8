#ifndef VEXLIB_KITFORMAT_H
#define VEXLIB_KITFORMAT_H

#include <string>

// printf-style formatting into a std::string.
std::string dformat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf's "%.6g" with an exponent of at least three digits ("1e+006"), '.' whatever the locale.
// Only display 2 (general) is supported: it is the only one the program uses.
std::string float_to_string(float value, int display = 2, int width = 0, int precision = 6);

// Plain decimal digits, '-' when negative.
std::string int_to_string(int value, int radix = 10, int display = 4, int width = 0);

#endif
