#ifndef VEXLIB_DTLGMANAGER_WALLCLOCK_H
#define VEXLIB_DTLGMANAGER_WALLCLOCK_H

#include <wx/datetime.h>

// A station keeps one wall-clock time all year, with no summer time of its own. Its clock
// crosses the manager and the windows as a wxDateTime whose UTC reading holds the station's
// fields, so that no local-time rule can move or refuse a reading that falls in an hour the PC
// skips or repeats. Such a value is formatted and broken down with wxDateTime::UTC.
struct WallClock
{
    int day = 1;
    int month = 1; // 1 to 12
    int year = 2000;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The invalid date when the fields name no day of the calendar or no time of day.
wxDateTime WallClockToDateTime(const WallClock& clock);
// The fields a valid value carries; with another zone, what a wall clock there shows at that
// instant (wxDateTime::Local: the PC's clock).
WallClock DateTimeToWallClock(const wxDateTime& when, const wxDateTime::TimeZone& zone = wxDateTime::UTC);

#endif
