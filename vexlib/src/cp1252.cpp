/*
 * Converts between Windows-1252 bytes and wide text. Bytes 0x80 to 0x9F map through a 32-entry
 * table, and every other byte maps to the code point of the same value. The reverse direction
 * searches all 256 bytes for the character and gives '?' when none matches.
 */
#include "cp1252.h"

namespace {

const wchar_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

wchar_t ToUnicode(unsigned char b)
{
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : static_cast<wchar_t>(b);
}

// A linear search over the 256 bytes for each character; the lowest matching byte wins.
char FromUnicode(wchar_t ch)
{
    for (unsigned b = 0; b < 256; ++b)
        if (ToUnicode(static_cast<unsigned char>(b)) == ch)
            return static_cast<char>(b);
    return '?';
}

} // namespace

wxString Cp1252ToWx(const std::string& bytes)
{
    std::wstring out;
    for (char c : bytes)
        out += ToUnicode(static_cast<unsigned char>(c));
    return wxString(out);
}

std::string WxToCp1252(const wxString& text)
{
    std::string out;
    for (wxUniChar ch : text)
        out += FromUnicode(static_cast<wchar_t>(ch.GetValue()));
    return out;
}
