/*
 * Pins down three text parsers case by case: ParseTimeOfDay, ParseDate and ParseCursor each return
 * whether the whole string was accepted and write their fields through pointers. Each table row
 * gives an input, the expected verdict and, for accepted rows, the expected fields. Outputs start
 * at sentinel values, so a parse that reports success without writing a field fails the
 * comparison. Fields are checked only on success, since the rows do not fix what a rejected parse
 * leaves behind.
 */
#include "station/typedentries.h"

#include <gtest/gtest.h>

namespace {

// Each field takes one or two digits ("7:5:0" passes, "007:05:00" fails). Hours stop at 23, and
// minutes and seconds at 59. Any character before or after the three fields, a space included,
// rejects the whole text.
TEST(TypedTime, OnlyAWholeTimeOfDay)
{
    struct Case
    {
        const char* text;
        bool ok;
        int hour, minute, second;
    } cases[] = {
        {"07:05:00", true, 7, 5, 0},
        {"7:5:0", true, 7, 5, 0},
        {"00:00:00", true, 0, 0, 0},
        {"23:59:59", true, 23, 59, 59},
        {"24:00:00", false, 0, 0, 0},
        {"12:60:00", false, 0, 0, 0},
        {"12:00:60", false, 0, 0, 0},
        {"07:05", false, 0, 0, 0},
        {"07:05:00x", false, 0, 0, 0},
        {"07:05:00 ", false, 0, 0, 0},
        {" 07:05:00", false, 0, 0, 0},
        {"007:05:00", false, 0, 0, 0},
        {"07-05-00", false, 0, 0, 0},
        {"-1:05:00", false, 0, 0, 0},
        {"ab:cd:ef", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int h = -1, m = -1, s = -1;
        EXPECT_EQ(ParseTimeOfDay(c.text, &h, &m, &s), c.ok) << c.text;
        if (c.ok) {
            // Packing the three fields into vectors shows all of them in one failure message.
            EXPECT_EQ((std::vector<int>{h, m, s}), (std::vector<int>{c.hour, c.minute, c.second})) << c.text;
        }
    }
}

// A whole day of the calendar with a four-digit year: no year read short, no impossible day.
TEST(TypedDate, OnlyAWholeDayOfTheCalendar)
{
    struct Case
    {
        const char* text;
        bool ok;
        int day, month, year;
    } cases[] = {
        {"10/06/2031", true, 10, 6, 2031},
        {"1/2/2024", true, 1, 2, 2024},
        {"29/02/2024", true, 29, 2, 2024},
        {"31/12/9999", true, 31, 12, 9999},
        {"10/06/24", false, 0, 0, 0},
        {"10/06/202", false, 0, 0, 0},
        {"10/06/20241", false, 0, 0, 0},
        {"31/02/2031", false, 0, 0, 0},
        {"29/02/2023", false, 0, 0, 0},
        {"29/02/2100", false, 0, 0, 0},
        {"31/04/2031", false, 0, 0, 0},
        {"32/01/2031", false, 0, 0, 0},
        {"00/01/2031", false, 0, 0, 0},
        {"10/00/2031", false, 0, 0, 0},
        {"10/13/2031", false, 0, 0, 0},
        {"010/06/2031", false, 0, 0, 0},
        {"10-06-2031", false, 0, 0, 0},
        {"10/06/2031 ", false, 0, 0, 0},
        {" 10/06/2031", false, 0, 0, 0},
        {"10/06/", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    // Day and month are checked against the year: 29/02 passes in 2024 but fails in 2023 and in
    // 2100, a century year that is not a leap year.
    for (const Case& c : cases) {
        int d = -1, m = -1, y = -1;
        EXPECT_EQ(ParseDate(c.text, &d, &m, &y), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ((std::vector<int>{d, m, y}), (std::vector<int>{c.day, c.month, c.year})) << c.text;
        }
    }
}

// Leading blanks and a single '+' are accepted. A trailing blank, any minus sign (even "-0"), a
// hex prefix, a lone sign, and any value above 4294967295, including ones past 64 bits, are
// rejected.
TEST(TypedCursor, OnlyAnUnsigned32BitNumber)
{
    struct Case
    {
        const char* text;
        bool ok;
        uint32_t cursor;
    } cases[] = {
        {"1500", true, 1500},
        {"0", true, 0},
        {" 42", true, 42},
        {"\t+42", true, 42},
        {"4294967295", true, 4294967295u},
        {"4294967296", false, 0},
        {"99999999999", false, 0},
        {"18446744073709551617", false, 0},
        {"-3", false, 0},
        {"-0", false, 0},
        {"15x", false, 0},
        {"42 ", false, 0},
        {"+", false, 0},
        {" ", false, 0},
        {"", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t cursor = 7;
        EXPECT_EQ(ParseCursor(c.text, &cursor), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(cursor, c.cursor) << c.text;
        }
    }
}

} // namespace
