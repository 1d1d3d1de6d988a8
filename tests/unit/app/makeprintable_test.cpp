/*
 * Tests MakePrintable: bytes below 0x20 other than CR and LF become dots, and every other byte,
 * 0x7F included, is kept as a character.
 */
#include "textctrloutstream.h"

#include <gtest/gtest.h>

TEST(MakePrintable, ControlBytesBecomeDotsEverythingElseStays)
{
    const char bytes[] = "\x00\x07\x09\x1B\r\nA\x7F\x80\x81\xE9\xFF";
    const wxString text = MakePrintable(bytes, sizeof bytes - 1);
    const wxString expected = wxString::FromUTF8("....\r\nA\x7F\xE2\x82\xAC\xC2\x81\xC3\xA9\xC3\xBF");
    EXPECT_EQ(text, expected);
}

TEST(MakePrintable, EmptyBlock)
{
    EXPECT_TRUE(MakePrintable("", 0).empty());
}
