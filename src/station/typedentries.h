#ifndef TARVELA_TYPEDENTRIES_H
#define TARVELA_TYPEDENTRIES_H

#include <cstdint>
#include <wx/string.h>

// What a technician types into the operation dialogs, read strictly: the whole text or nothing.

// "H:M:S", one or two digits each, a time of day (00:00:00 to 23:59:59), nothing before or after.
bool ParseTimeOfDay(const wxString& text, int* hour, int* minute, int* second);

// "D/M/YYYY": day and month of one or two digits, a year of four, a day of the calendar, nothing
// before or after.
bool ParseDate(const wxString& text, int* day, int* month, int* year);

// A data cursor: decimal digits after optional leading blanks and '+', within 0 to 4294967295.
bool ParseCursor(const wxString& text, uint32_t* cursor);

#endif
