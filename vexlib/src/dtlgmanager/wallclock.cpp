/*
 * Converts between the station's clock fields and a wxDateTime that carries them as a UTC reading.
 * WallClockToDateTime checks the fields, counts days since 1970 with plain calendar arithmetic and
 * builds the value from milliseconds, so no time zone is consulted. DateTimeToWallClock breaks a
 * value down in the given zone.
 */
#include "dtlgmanager/wallclock.h"

#include <cstdint>
#include <wx/longlong.h>

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int month, int day)
{
    // Counting years from March puts the leap day at the end of the year, so month starts follow
    // the 153/5 formula: March gives doy 0, and April (153*1+2)/5 = 31.
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

wxDateTime WallClockToDateTime(const WallClock& c)
{
    if (c.month < 1 || c.month > 12 || c.hour < 0 || c.hour > 23 || c.minute < 0 || c.minute > 59 ||
        c.second < 0 || c.second > 59 || c.year < 1 || c.year > 9999)
        return wxInvalidDateTime;
    if (c.day < 1 || c.day > wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(c.month - 1), c.year))
        return wxInvalidDateTime;
    // Built from milliseconds since the epoch, which wxDateTime takes as a UTC instant.
    const int64_t seconds = DaysFromCivil(c.year, c.month, c.day) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
    return wxDateTime(wxLongLong(seconds) * 1000);
}

WallClock DateTimeToWallClock(const wxDateTime& when, const wxDateTime::TimeZone& zone)
{
    const wxDateTime::Tm tm = when.GetTm(zone);
    WallClock c;
    c.day = tm.mday;
    c.month = tm.mon + 1;
    c.year = tm.year;
    c.hour = tm.hour;
    c.minute = tm.min;
    c.second = tm.sec;
    return c;
}
