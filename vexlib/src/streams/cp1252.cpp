#include "streams/cp1252.h"

#include <array>
#include <string>

namespace {

// Each byte stands for the code point of its own value, except the 27 that Windows-1252 defines
// in 0x80..0x9F.
constexpr std::array<char16_t, 256> MakeTable()
{
    constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    std::array<char16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i)
        table[i] = (i >= 0x80 && i < 0xA0) ? high[i - 0x80] : static_cast<char16_t>(i);
    return table;
}

constexpr std::array<char16_t, 256> kTable = MakeTable();

wchar_t ByteToUnicode(char byte)
{
    return Cp1252ToUnicode(static_cast<unsigned char>(byte));
}

// The toolkit's contract: without a length (wxNO_LEN) the source ends at its NUL, which is
// converted too; a null destination asks for the length; a short one fails.
template <class From, class To>
size_t Convert(To* dst, size_t dstLen, const From* src, size_t srcLen, To (*map)(From))
{
    if (srcLen == wxNO_LEN)
        srcLen = std::char_traits<From>::length(src) + 1;
    if (dst) {
        if (dstLen < srcLen)
            return wxCONV_FAILED;
        for (size_t i = 0; i < srcLen; ++i)
            dst[i] = map(src[i]);
    }
    return srcLen;
}

} // namespace

wchar_t Cp1252ToUnicode(unsigned char byte)
{
    return kTable[byte];
}

char UnicodeToCp1252(wchar_t ch)
{
    unsigned long cp = static_cast<unsigned long>(ch);
    if (cp < 256 && kTable[cp] == cp)
        return static_cast<char>(cp);
    for (unsigned i = 0x80; i < 0xA0; ++i) {
        if (kTable[i] == cp)
            return static_cast<char>(i);
    }
    return '?';
}

wxString Cp1252ToWx(const std::string& bytes)
{
    std::wstring wide(bytes.size(), L'\0');
    Convert(&wide[0], wide.size(), bytes.data(), bytes.size(), ByteToUnicode);
    return wxString(wide.data(), wide.size());
}

std::string WxToCp1252(const wxString& text)
{
    const std::wstring wide = text.ToStdWstring();
    std::string bytes(wide.size(), '\0');
    Convert(&bytes[0], bytes.size(), wide.data(), wide.size(), UnicodeToCp1252);
    return bytes;
}

size_t Cp1252Conv::ToWChar(wchar_t* dst, size_t dstLen, const char* src, size_t srcLen) const
{
    return Convert(dst, dstLen, src, srcLen, ByteToUnicode);
}

size_t Cp1252Conv::FromWChar(char* dst, size_t dstLen, const wchar_t* src, size_t srcLen) const
{
    return Convert(dst, dstLen, src, srcLen, UnicodeToCp1252);
}
