#ifndef SIM_CALENDAR_H
#define SIM_CALENDAR_H

#include "simtime.h"

#include <cstdint>
#include <string>

// A civil date and time (proleptic Gregorian calendar).
struct CivilTime
{
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

int DaysInMonth(int year, int month);
bool IsValidCivil(const CivilTime& t);
// Seconds since 1970-01-01 00:00:00 and back.
int64_t SecondsFromCivil(const CivilTime& t);
CivilTime CivilFromSeconds(int64_t seconds);
// Seconds since 1 January of `year`, 00:00:00.
int64_t SecondsSinceYear(int year, const CivilTime& t);
// "DD/MM/YYYY" and "HH:MM:SS" (leading zeros optional); false on anything out of range.
bool ParseCivil(const std::string& date, const std::string& time, CivilTime* t);

// A station clock that runs with station time.
class StationClock
{
public:
    void Set(const CivilTime& t, SimTime now);
    CivilTime Get(SimTime now) const;

private:
    int64_t m_seconds = SecondsFromCivil(CivilTime{});
    SimTime m_setAt = 0;
};

#endif
