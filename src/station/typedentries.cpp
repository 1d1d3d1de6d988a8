/*
 * Strict readers for times, dates and cursors. Each one walks an iterator through the text, using
 * small helpers for digits and separators, and succeeds only if it lands exactly on the end.
 */
#include "station/typedentries.h"

#include <wx/crt.h>
#include <wx/datetime.h>

namespace {

bool IsDigit(wxUniChar c)
{
    return c >= '0' && c <= '9';
}

// Up to maxDigits digits at *it, at least minDigits.
bool ReadDigits(wxString::const_iterator* it, wxString::const_iterator end, int minDigits, int maxDigits, int* value)
{
    int digits = 0;
    *value = 0;
    // Stops at maxDigits, so "123" read as a field takes "12" and leaves "3" for the next check to
    // refuse.
    while (*it != end && IsDigit(**it) && digits < maxDigits) {
        *value = *value * 10 + static_cast<int>((**it).GetValue() - '0');
        ++*it;
        ++digits;
    }
    return digits >= minDigits;
}

// One or two digits at *it, at most max.
bool ReadField(wxString::const_iterator* it, wxString::const_iterator end, int max, int* value)
{
    return ReadDigits(it, end, 1, 2, value) && *value <= max;
}

bool Expect(wxString::const_iterator* it, wxString::const_iterator end, char c)
{
    if (*it == end || **it != c)
        return false;
    ++*it;
    return true;
}

} // namespace

bool ParseTimeOfDay(const wxString& text, int* hour, int* minute, int* second)
{
    wxString::const_iterator it = text.begin();
    const wxString::const_iterator end = text.end();
    // For example, "7:05:9" gives 7, 5 and 9, while "24:00:00" fails the 23 limit. On failure,
    // some of the outputs may already have been written.
    return ReadField(&it, end, 23, hour) && Expect(&it, end, ':') && ReadField(&it, end, 59, minute) &&
           Expect(&it, end, ':') && ReadField(&it, end, 59, second) && it == end;
}

bool ParseDate(const wxString& text, int* day, int* month, int* year)
{
    wxString::const_iterator it = text.begin();
    const wxString::const_iterator end = text.end();
    if (!(ReadField(&it, end, 31, day) && Expect(&it, end, '/') && ReadField(&it, end, 12, month) &&
          Expect(&it, end, '/') && ReadDigits(&it, end, 4, 4, year) && it == end))
        return false;
    // month >= 1 is tested first, so month - 1 never reaches GetNumberOfDays as -1. Day 0 passes
    // ReadField and is caught here. "29/2/2023" fails, since February 2023 has 28 days.
    return *month >= 1 && *day >= 1 &&
           *day <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(*month - 1), *year);
}

bool ParseCursor(const wxString& text, uint32_t* cursor)
{
    wxString::const_iterator it = text.begin();
    while (it != text.end() && wxIsspace(*it))
        ++it;
    if (it != text.end() && *it == '+')
        ++it;
    if (it == text.end())
        return false;
    uint64_t value = 0;
    for (; it != text.end(); ++it) {
        if (!IsDigit(*it))
            return false;
        value = value * 10 + static_cast<uint64_t>((*it).GetValue() - '0');
        // Checked after each digit, so the 64-bit value stays below ten times 4294967295 plus 9
        // and cannot wrap. "4294967296" fails here, and *cursor is left untouched on any failure.
        if (value > UINT32_MAX)
            return false;
    }
    *cursor = static_cast<uint32_t>(value);
    return true;
}
