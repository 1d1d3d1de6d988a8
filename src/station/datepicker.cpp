#include "station/datepicker.h"

#include <wx/calctrl.h>
#include <wx/textctrl.h>

namespace {

const char kFormat[] = "%d/%m/%Y";

// The whole text as a date in the picker's format.
bool ParseDate(const wxString& text, wxDateTime* date)
{
    wxString::const_iterator end;
    return date->ParseFormat(text, kFormat, &end) && end == text.end();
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
        return true;
    }
    wxWindow* GetControl() override { return this; }
    wxSize GetAdjustedSize(int, int, int) override { return GetBestSize(); }
    void SetStringValue(const wxString& text) override
    {
        wxDateTime date;
        if (ParseDate(text, &date))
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
        Dismiss();
    }
};

DatePicker::DatePicker(wxWindow* parent, wxWindowID id)
    : wxComboCtrl(parent, id, wxEmptyString), m_calendar(new CalendarPopup)
{
    SetPopupControl(m_calendar);
    SetDate(wxDateTime::Today());
    Bind(wxEVT_TEXT, &DatePicker::OnText, this);
    GetTextCtrl()->Bind(wxEVT_KILL_FOCUS, &DatePicker::OnKillFocus, this);
}

void DatePicker::SetDate(const wxDateTime& date)
{
    m_calendar->SetDate(date);
    SetText(date.Format(kFormat));
}

wxDateTime DatePicker::GetDate() const
{
    return m_calendar->GetDate().GetDateOnly();
}

// A date typed whole counts at once.
void DatePicker::OnText(wxCommandEvent& event)
{
    wxDateTime date;
    if (ParseDate(GetValue(), &date))
        m_calendar->SetDate(date);
    event.Skip();
}

// What is left typed but is no date gives way to the date the picker holds.
void DatePicker::OnKillFocus(wxFocusEvent& event)
{
    SetText(m_calendar->GetStringValue());
    event.Skip();
}
