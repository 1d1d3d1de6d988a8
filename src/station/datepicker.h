#ifndef TARVELA_DATEPICKER_H
#define TARVELA_DATEPICKER_H

#include <wx/combo.h>
#include <wx/datetime.h>

// A drop-down date picker whose field shows and reads the date day/month/year ("05/03/2024"),
// whatever the locale: the toolkit's own picker follows the locale, month first in C or en_US.
// What is typed stays as typed; a day picked in the calendar counts as typed (the field's
// IsModified).
class DatePicker : public wxComboCtrl
{
public:
    DatePicker(wxWindow* parent, wxWindowID id);

    void SetDate(const wxDateTime& date);
    // The day in the field, at noon; invalid while the field holds no whole date.
    wxDateTime GetDate() const;
};

#endif
