/*
 * Defines the datalogger event types and the response event's value handling. Each answer keeps
 * its values in a ValueList in the order they were added, and the typed getters read them by index
 * through that list. The array getters gather the whole event. A string array comes either from
 * one arrstring value or, with a logged error, from the values one by one.
 */
#include "dtlgmanager/dtlgevents.h"

#include <wx/log.h>

// Defined together, so the types are made in this order.
wxDEFINE_EVENT(wxEVT_DATALOGGER_CONNECTED, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_DONE, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_ERROR, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_INPUT_VALUE, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_INPUT_NAME, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_INPUT_UNIT, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_NUM_INPUTS, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_INPUT_VALUES, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_INPUT_NAMES, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_INPUT_UNITS, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_PROGRAM_STATUS, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_DATE_TIME, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_DATA_RETRIEVED, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_CURSOR, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_DISCONNECTED, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_PROGRAM_SENT, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_PROGRAM_RETRIEVED, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_IDLE, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_DATALOGGER_COMMAND_EXECUTED, wxDataloggerResponseEvent);

// Registers the class for wx run-time type information, which needs the default constructor.
wxIMPLEMENT_DYNAMIC_CLASS(wxDataloggerResponseEvent, wxNotifyEvent);

wxDataloggerResponseEvent::wxDataloggerResponseEvent(wxEventType type) : wxNotifyEvent(type, 0)
{
    // An answer that its target does not handle goes no further.
    StopPropagation();
}

// A copy of the whole event, value list included, for wx code that posts copies.
wxEvent* wxDataloggerResponseEvent::Clone() const
{
    return new wxDataloggerResponseEvent(*this);
}

void wxDataloggerResponseEvent::AddValue(const wxVariant& value)
{
    m_values.Add(value);
}

long wxDataloggerResponseEvent::GetLong(int i) const
{
    return m_values.GetLong(i);
}

int wxDataloggerResponseEvent::GetInt(int i) const
{
    return static_cast<int>(GetLong(i));
}

float wxDataloggerResponseEvent::GetFloat(int i) const
{
    // Values are stored as double and narrowed to float here.
    return static_cast<float>(m_values.GetDouble(i));
}

wxString wxDataloggerResponseEvent::GetString(int i) const
{
    return m_values.GetString(i);
}

wxDateTime wxDataloggerResponseEvent::GetDateTime(int i) const
{
    return m_values.GetDateTime(i);
}

wxArrayString wxDataloggerResponseEvent::GetArrayString() const
{
    const int count = static_cast<int>(GetCount());
    // An event with no values gives an empty array.
    if (count == 0)
        return wxArrayString();
    // Only the first value is returned when it is an arrstring; any values after it are ignored.
    if (m_values.GetType(0) == "arrstring")
        return m_values.GetArrayString(0);
    // Otherwise an error is logged and each value is read as a string, so three string values give
    // a three-element array.
    wxLogError("%s", wxString(L"Añadir el objeto de tipo ArrayString de una vez!"));
    wxArrayString all;
    for (int i = 0; i < count; ++i)
        all.Add(GetString(i));
    return all;
}

FloatArray wxDataloggerResponseEvent::GetArrayFloat() const
{
    FloatArray all;
    for (int i = 0; i < static_cast<int>(GetCount()); ++i)
        all.push_back(GetFloat(i));
    return all;
}

wxArrayLong wxDataloggerResponseEvent::GetArrayLong() const
{
    wxArrayLong all;
    for (int i = 0; i < static_cast<int>(GetCount()); ++i)
        all.Add(GetLong(i));
    return all;
}
