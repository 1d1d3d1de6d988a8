#include "station/datepicker.h"

#include "station/typedentries.h"

#include <wx/calctrl.h>
#include <wx/textctrl.h>

namespace {

const char kFormat[] = "%d/%m/%Y";

// The whole text as a day in the picker's format, at noon, which every local day has.
bool ReadDate(const wxString& text, wxDateTime* date)
{
    int day = 0, month = 0, year = 0;
    if (!ParseDate(text, &day, &month, &year))
        return false;
    *date = wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month - 1), year, 12);
    return date->IsValid();
}

} // namespace

// The calendar that drops down; a day picked in it is shown in the field.
class CalendarPopup : public wxCalendarCtrl, public wxComboPopup
{
public:
    bool Create(wxWindow* parent) override
    {
        if (!wxCalendarCtrl::Create(parent, wxID_ANY, wxDefaultDateTime, wxDefaultPosition,
                                    wxDefaultSize, wxCAL_SHOW_HOLIDAYS | wxBORDER_SUNKEN))
            return false;
        Bind(wxEVT_CALENDAR_SEL_CHANGED, &CalendarPopup::OnPicked, this);
        Bind(wxEVT_CALENDAR_DOUBLECLICKED, &CalendarPopup::OnPicked, this);
        Bind(wxEVT_CHAR_HOOK, &CalendarPopup::OnKey, this);
        return true;
    }
    wxWindow* GetControl() override { return this; }
    wxSize GetAdjustedSize(int, int, int) override { return GetBestSize(); }
    // The calendar opens on the day typed.
    void SetStringValue(const wxString& text) override
    {
        wxDateTime date;
        if (ReadDate(text, &date))
            SetDate(date);
    }
    wxString GetStringValue() const override
    {
        const wxDateTime date = GetDate();
        return date.IsValid() ? date.Format(kFormat) : wxString();
    }

private:
    void OnPicked(wxCalendarEvent&)
    {
        GetComboCtrl()->SetText(GetStringValue());
        GetComboCtrl()->GetTextCtrl()->MarkDirty();
        Dismiss();
    }
    // Escape closes the calendar alone, not the dialog under it too.
    void OnKey(wxKeyEvent& event)
    {
        if (event.GetKeyCode() == WXK_ESCAPE)
            Dismiss();
        else
            event.Skip();
    }
};

DatePicker::DatePicker(wxWindow* parent, wxWindowID id)
    : wxComboCtrl(parent, id, wxEmptyString)
{
    SetPopupControl(new CalendarPopup);
    SetDate(wxDateTime::Today());
}

// The calendar takes the field's date as it opens, so that a refresh of the field never moves a
// calendar being looked through.
void DatePicker::SetDate(const wxDateTime& date)
{
    SetText(date.Format(kFormat));
}

wxDateTime DatePicker::GetDate() const
{
    wxDateTime date;
    return ReadDate(GetValue(), &date) ? date : wxDateTime();
}
