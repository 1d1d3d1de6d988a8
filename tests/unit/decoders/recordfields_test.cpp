#include "decoders/recordfields.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// A date and a time counted in the loggers' seconds come back from the count as they went in,
// up to the last second each family's clock holds.
TEST(LoggerSeconds, CountADateAndTimeAsTheRecordsDo)
{
    struct Case
    {
        int epochYear;
        const char* when; // "dd/mm/yyyy hh:mm:ss"
        int64_t seconds;
    } cases[] = {
        {kSelvioEpochYear, "01/01/1993 00:00:00", 0},
        {kSelvioEpochYear, "29/02/1996 00:00:00", 3 * 31536000 + 59 * 86400},
        {kSelvioEpochYear, "02/01/2000 12:34:56", 7 * 31536000 + 2 * 86400 + 45296},
        {kSelvioEpochYear, "19/01/2061 03:14:07", kSelvioLastSecond},
        {kOrvaneEpochYear, "01/01/2001 00:00:00", 0},
        {kOrvaneEpochYear, "31/12/2004 23:59:59", 126230400 - 1},
        {kOrvaneEpochYear, "06/02/2137 06:28:15", kOrvaneLastSecond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        int d, mo, y, h, mi, s;
        ASSERT_EQ(std::sscanf(c.when, "%d/%d/%d %d:%d:%d", &d, &mo, &y, &h, &mi, &s), 6);
        EXPECT_EQ(DateTimeToSeconds(d, mo, y, h, mi, s, c.epochYear), c.seconds);
        const DateTimeText back = SecondsToDateTime(static_cast<uint32_t>(c.seconds), c.epochYear);
        EXPECT_EQ(back.date + " " + back.time, c.when);
    }
    EXPECT_LT(DateTimeToSeconds(31, 12, 1992, 23, 59, 59, kSelvioEpochYear), 0);
    EXPECT_LT(DateTimeToSeconds(31, 12, 2000, 23, 59, 59, kOrvaneEpochYear), 0);
    EXPECT_GT(DateTimeToSeconds(19, 1, 2061, 3, 14, 8, kSelvioEpochYear), kSelvioLastSecond);
    EXPECT_GT(DateTimeToSeconds(6, 2, 2137, 6, 28, 16, kOrvaneEpochYear), kOrvaneLastSecond);
}

} // namespace
