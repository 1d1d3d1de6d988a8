/*
 * Converts between civil dates and a count of seconds since 1970-01-01, with no time zone, by way
 * of a day count valid for any Gregorian year, and parses "DD/MM/YYYY" and "HH:MM:SS" text into a
 * checked CivilTime. StationClock::Set stores the set time as seconds together with the SimTime it
 * was set at; Get adds the time elapsed since then, in whole seconds, and converts back.
 */
#include "calendar.h"

#include <cstdio>

namespace {

// Days since 1970-01-01 of a civil date (Gregorian, any year).
int64_t DaysFromCivil(int64_t y, int m, int d)
{
    // Years are counted from March so the leap day ends the year: for 2000-02-29, y becomes 1999
    // and doy comes to (153*11+2)/5 + 28 = 365.
    y -= m <= 2;
    // Floors toward negative infinity so yoe stays in 0..399 for years before 0; 146097 is the
    // number of days in 400 Gregorian years.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, CivilTime* t)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    t->day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t->month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t->year = static_cast<int>(yoe + era * 400 + (t->month <= 2));
}

bool ParseTriple(const std::string& text, char sep, int* a, int* b, int* c)
{
    char s1 = 0, s2 = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c%d%n", a, &s1, b, &s2, c, &used) != 5)
        return false;
    // The %n count must equal the whole length, so trailing text such as "1/2/2000x" is rejected.
    return s1 == sep && s2 == sep && used == static_cast<int>(text.size());
}

} // namespace

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1..12; IsValidCivil checks that before calling here.
    return month == 2 && leap ? 29 : days[month - 1];
}

bool IsValidCivil(const CivilTime& t)
{
    return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
           t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
           t.second <= 59;
}

int64_t SecondsFromCivil(const CivilTime& t)
{
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime CivilFromSeconds(int64_t seconds)
{
    // Floors toward negative infinity so rest stays in 0..86399: -1 gives days -1 and rest 86399,
    // that is 1969-12-31 23:59:59.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t rest = seconds - days * 86400;
    CivilTime t;
    CivilFromDays(days, &t);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

int64_t SecondsSinceYear(int year, const CivilTime& t)
{
    CivilTime start;
    start.year = year;
    // start keeps the defaults January 1, 00:00:00, so only its year differs from the default.
    return SecondsFromCivil(t) - SecondsFromCivil(start);
}

bool ParseCivil(const std::string& date, const std::string& time, CivilTime* t)
{
    CivilTime r;
    if (!ParseTriple(date, '/', &r.day, &r.month, &r.year) ||
        !ParseTriple(time, ':', &r.hour, &r.minute, &r.second) || !IsValidCivil(r))
        return false;
    *t = r;
    return true;
}

void StationClock::Set(const CivilTime& t, SimTime now)
{
    m_seconds = SecondsFromCivil(t);
    m_setAt = now;
}

CivilTime StationClock::Get(SimTime now) const
{
    // Dividing by 1000000 turns the elapsed microseconds into whole seconds, dropping any
    // fraction.
    return CivilFromSeconds(m_seconds + (now - m_setAt) / 1000000);
}
