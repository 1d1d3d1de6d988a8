#ifndef VEXLIB_STRINGHELPERS_H
#define VEXLIB_STRINGHELPERS_H

#include <string>

// Trim flags, combined with OR: which ends, then which character classes are removable.
enum
{
    TRIM_LEFT = 0x01,
    TRIM_RIGHT = 0x02,
    TRIM_SPACE = 0x04,
    TRIM_TAB = 0x08,
    TRIM_CRLF = 0x10,
    TRIM_DIGITS = 0x20,
};

bool IsTrimChar(char ch, int flags);
std::string Trim(const std::string& s, int flags);

std::string IntToString(int value);
std::string UIntToString(unsigned value);

// Read the number at the start of the text: blanks are skipped, then an optional sign and the
// longest numeric prefix are taken and the rest is ignored. No number (or empty text) gives 0, a
// value beyond the type's range its nearest limit, a negative text read as unsigned 0. The
// decimal point is always '.', whatever the process locale.
int StringToInt(const std::string& s);
unsigned StringToUInt(const std::string& s);
float StringToFloat(const std::string& s);

#endif
