/*
 * Tests the CP-1252 conversions both ways for single characters, whole strings and the toolkit
 * converter class. It covers a round trip of all 256 bytes and the bytes that map outside Latin-1,
 * such as 0x80 to the euro sign. Undefined bytes like 0x81 keep the same code point, characters
 * with no byte become '?', and the converter's counts are checked with and without explicit
 * lengths.
 */
#include "streams/cp1252.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string AllBytes()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

} // namespace

TEST(Cp1252, EveryByteSurvivesARoundTrip)
{
    const std::string bytes = AllBytes();
    const wxString text = Cp1252ToWx(bytes);
    ASSERT_EQ(text.length(), 256u);
    EXPECT_EQ(WxToCp1252(text), bytes);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(i))),
                  static_cast<char>(i)) << i;
}

TEST(Cp1252, KnownMappings)
{
    struct Case { unsigned char byte; wchar_t ch; };
    const Case cases[] = {
        {0x00, 0x0000}, {'A', L'A'}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D},
        {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D}, {0x92, 0x2019}, {0x9F, 0x0178},
        {0xA0, 0x00A0}, {0xF3, 0x00F3}, {0xF1, 0x00F1}, {0xFF, 0x00FF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.ch) << int(c.byte);
        EXPECT_EQ(UnicodeToCp1252(c.ch), static_cast<char>(c.byte)) << int(c.byte);
    }
    EXPECT_EQ(Cp1252ToWx("Recepci\xF3n"), wxString(L"Recepci\u00F3n"));
    EXPECT_EQ(WxToCp1252(wxString(L"A\u20AC\u00F3")), "A\x80\xF3");
}

TEST(Cp1252, CharactersWithoutAByteBecomeQuestionMarks)
{
    // U+0080 is here because byte 0x80 stands for the euro sign, which leaves that code point with
    // no byte.
    for (wchar_t ch : {wchar_t(0x4E2D), wchar_t(0x0080), wchar_t(0x0100), wchar_t(0x1F600),
                       wchar_t(0xFFFF), wchar_t(-1)})
        EXPECT_EQ(UnicodeToCp1252(ch), '?') << static_cast<long>(ch);
    EXPECT_EQ(WxToCp1252(wxString(L"a\u4E2Db")), "a?b");
}

TEST(Cp1252, ToolkitConversionMatchesTheStringFunctions)
{
    Cp1252Conv conv;
    const std::string bytes = AllBytes();
    const wxString text = Cp1252ToWx(bytes);

    // Explicit lengths: embedded NULs are plain characters.
    wchar_t wide[256];
    // A null output buffer asks only for the length needed, here 256.
    ASSERT_EQ(conv.ToWChar(nullptr, 0, bytes.data(), 256), 256u);
    ASSERT_EQ(conv.ToWChar(wide, 256, bytes.data(), 256), 256u);
    EXPECT_EQ(wxString(wide, 256), text);
    char back[256];
    ASSERT_EQ(conv.FromWChar(nullptr, 0, wide, 256), 256u);
    ASSERT_EQ(conv.FromWChar(back, 256, wide, 256), 256u);
    EXPECT_EQ(std::string(back, 256), bytes);
    // A 255-character buffer is one short for 256 inputs, so both directions give wxCONV_FAILED
    // instead of a partial count.
    EXPECT_EQ(conv.ToWChar(wide, 255, bytes.data(), 256), wxCONV_FAILED);
    EXPECT_EQ(conv.FromWChar(back, 255, wide, 256), wxCONV_FAILED);

    // Without a length the terminating NUL is converted and counted.
    wchar_t line[8];
    // Three characters plus the terminating NUL make 4.
    ASSERT_EQ(conv.ToWChar(line, 8, "a\xF3\x80"), 4u);
    EXPECT_EQ(std::wstring(line), L"a\u00F3\u20AC");
    char narrow[8];
    // Two characters, with U+4E2D turned to '?', plus the NUL make 3.
    ASSERT_EQ(conv.FromWChar(narrow, 8, L"\u4E2D\u00F3"), 3u);
    EXPECT_EQ(std::string(narrow), "?\xF3");

    // Through the toolkit's own string calls, as the ini file uses it.
    const std::string printable = bytes.substr(1);
    EXPECT_EQ(wxString(printable.c_str(), conv), Cp1252ToWx(printable));
    EXPECT_EQ(std::string(Cp1252ToWx(printable).mb_str(conv)), printable);
    // The clone must convert the same way as the original.
    std::unique_ptr<wxMBConv> clone(conv.Clone());
    EXPECT_EQ(wxString("se\xF1" "al", *clone), wxString(L"se\u00F1al"));
}
