/*
 * Turns the raw four-byte items of record and dump streams into text. Bytes become a word in
 * either order, and a second count becomes date and time texts on a four-year cycle (or the
 * reverse). A value word becomes its number text, or the empty text when it marks a missing
 * measurement.
 */
#include "decoders/recordfields.h"

#include "streams/kitformat.h"

#include <cstring>

namespace {

const uint32_t kSecondsPerDay = 86400;
const uint32_t kSecondsPerYear = 365 * kSecondsPerDay;
const uint32_t kSecondsPerCycle = 1461 * kSecondsPerDay;

// Days before each month, January first.
const int kDaysBefore[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

} // namespace

uint32_t WordFromBytes(const unsigned char bytes[4], ByteOrder order)
{
    if (order == ByteOrder::MostSignificantFirst)
        return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 |
               bytes[3];
    return uint32_t(bytes[3]) << 24 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[1]) << 8 |
           bytes[0];
}

DateTimeText SecondsToDateTime(uint32_t seconds, int epochYear)
{
    // Example: 126144000 seconds is day 1460 of the first cycle, so yearInCycle comes out 4 and is
    // moved to 3, giving 31/12 of the leap year.
    uint32_t cycles = seconds / kSecondsPerCycle;
    uint32_t rest = seconds % kSecondsPerCycle;
    uint32_t yearInCycle = rest / kSecondsPerYear;
    if (yearInCycle == 4) // the leap day that closes the cycle
        yearInCycle = 3;
    rest -= yearInCycle * kSecondsPerYear;

    const int* daysBefore = kDaysBefore[yearInCycle == 3 ? 1 : 0];
    int dayOfYear = int(rest / kSecondsPerDay) + 1;
    int month = 12;
    // Counts down to the last month that starts before the day. Example: 5270400 seconds is day 62
    // of a common year; March starts after day 59, so the date is 03/03.
    while (daysBefore[month - 1] >= dayOfYear)
        --month;
    int secondOfDay = int(rest % kSecondsPerDay);

    DateTimeText out;
    out.date = dformat("%02d/%02d/%04d", dayOfYear - daysBefore[month - 1], month,
                       epochYear + int(4 * cycles + yearInCycle));
    out.time = dformat("%02d:%02d:%02d", secondOfDay / 3600, secondOfDay % 3600 / 60,
                       secondOfDay % 60);
    return out;
}

int64_t DateTimeToSeconds(int day, int month, int year, int hour, int minute, int second, int epochYear)
{
    if (year < epochYear)
        return -1;
    const int64_t years = year - epochYear;
    const int64_t yearInCycle = years % 4;
    // Example: 03/03/2001 with epoch 2001 gives 0 + 0 + 59 + 2 = 61 days, so 5270400 seconds, the
    // reverse of the example above.
    const int64_t days =
        years / 4 * 1461 + yearInCycle * 365 + kDaysBefore[yearInCycle == 3 ? 1 : 0][month - 1] + day - 1;
    return days * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

bool IsMissingValue(uint32_t bits)
{
    return (bits & 0x7F800000u) == 0x7F800000u;
}

std::string ValueText(uint32_t bits)
{
    if (IsMissingValue(bits))
        return std::string();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return float_to_string(value, 2, 0, 6);
}
