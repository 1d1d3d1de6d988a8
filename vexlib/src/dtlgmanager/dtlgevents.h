/*
 * Declares the answer event that the datalogger manager posts for each request, the event types it
 * can carry, and the macros that attach handlers to them. The worker thread builds one event per
 * answer, appending its values in order. The handler on the main thread reads them back with the
 * typed getters or as a whole array. The handler cast and the EVT_ macros let a handler take the
 * event as a wxDataloggerResponseEvent, by Bind or in a static event table.
 */
#ifndef VEXLIB_DTLGMANAGER_DTLGEVENTS_H
#define VEXLIB_DTLGMANAGER_DTLGEVENTS_H

#include "dtlgmanager/valuelist.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/event.h>
#include <wx/variant.h>

// The vector that GetArrayFloat fills, one element per value.
typedef std::vector<float> FloatArray;

// The answer to a datalogger request, with its values in order. The values own their data: a
// copy shares nothing with the event it was made from, so an event built on the worker thread
// is read on the main thread without a shared reference count.
class wxDataloggerResponseEvent : public wxNotifyEvent
{
public:
    // The default type exists for wx's dynamic creation of the class.
    explicit wxDataloggerResponseEvent(wxEventType type = wxEVT_NULL);
    // Returns a new event that the caller owns.
    wxEvent* Clone() const override;

    // Appends; the first value added is index 0.
    void AddValue(const wxVariant& value);
    size_t GetCount() const { return m_values.GetCount(); }
    // "long", "double", "string", "arrstring" or "datetime"; empty past the end.
    wxString GetValueType(int i) const { return m_values.GetType(i); }

    // An index past the end gives 0, an empty string or the invalid date.
    long GetLong(int i) const;
    // The long value cut to int.
    int GetInt(int i) const;
    float GetFloat(int i) const;
    wxString GetString(int i) const;
    wxDateTime GetDateTime(int i) const;

    // The three array getters read every value of the event, from index 0 on.
    wxArrayString GetArrayString() const;
    FloatArray GetArrayFloat() const;
    wxArrayLong GetArrayLong() const;

private:
    // Holds the values in order; the typed getters read it by index.
    ValueList m_values;

    wxDECLARE_DYNAMIC_CLASS(wxDataloggerResponseEvent);
};

// Declared here and defined in dtlgevents.cpp, so every unit that includes this header sees the
// same types.
wxDECLARE_EVENT(wxEVT_DATALOGGER_CONNECTED, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_DONE, wxDataloggerResponseEvent);
// The answer to any failed request, and to a connect that failed.
wxDECLARE_EVENT(wxEVT_DATALOGGER_ERROR, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_INPUT_VALUE, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_INPUT_NAME, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_INPUT_UNIT, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_NUM_INPUTS, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_INPUT_VALUES, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_INPUT_NAMES, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_INPUT_UNITS, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_PROGRAM_STATUS, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_DATE_TIME, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_DATA_RETRIEVED, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_CURSOR, wxDataloggerResponseEvent);
// Posted once the worker has been joined after a requested disconnect.
wxDECLARE_EVENT(wxEVT_DATALOGGER_DISCONNECTED, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_PROGRAM_SENT, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_PROGRAM_RETRIEVED, wxDataloggerResponseEvent);
// Posted to the manager's sink each time the worker waits out its idle period with no request.
wxDECLARE_EVENT(wxEVT_DATALOGGER_IDLE, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_DATALOGGER_COMMAND_EXECUTED, wxDataloggerResponseEvent);

// The member signature a handler must have: one non-const reference to the response event.
typedef void (wxEvtHandler::*wxDataloggerResponseEventFunction)(wxDataloggerResponseEvent&);
// Casts a handler method to that signature for Bind or Connect.
#define wxDataloggerResponseEventHandler(func) \
    wxEVENT_HANDLER_CAST(wxDataloggerResponseEventFunction, func)

// Static event table entries, one per response type: EVT_DATALOGGER_DONE(wxID_ANY, Frame::OnDone).
#define EVT_DATALOGGER_RESPONSE(type, id, fn) \
    wx__DECLARE_EVT1(type, id, wxDataloggerResponseEventHandler(fn))
// Each entry maps one response type onto EVT_DATALOGGER_RESPONSE.
#define EVT_DATALOGGER_CONNECTED(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_CONNECTED, id, fn)
#define EVT_DATALOGGER_DONE(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_DONE, id, fn)
#define EVT_DATALOGGER_ERROR(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_ERROR, id, fn)
#define EVT_DATALOGGER_INPUT_VALUE(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_INPUT_VALUE, id, fn)
#define EVT_DATALOGGER_INPUT_NAME(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_INPUT_NAME, id, fn)
#define EVT_DATALOGGER_INPUT_UNIT(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_INPUT_UNIT, id, fn)
#define EVT_DATALOGGER_NUM_INPUTS(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_NUM_INPUTS, id, fn)
#define EVT_DATALOGGER_INPUT_VALUES(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_INPUT_VALUES, id, fn)
#define EVT_DATALOGGER_INPUT_NAMES(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_INPUT_NAMES, id, fn)
#define EVT_DATALOGGER_INPUT_UNITS(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_INPUT_UNITS, id, fn)
#define EVT_DATALOGGER_PROGRAM_STATUS(id, fn) \
    EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_PROGRAM_STATUS, id, fn)
#define EVT_DATALOGGER_DATE_TIME(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_DATE_TIME, id, fn)
#define EVT_DATALOGGER_DATA_RETRIEVED(id, fn) \
    EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_DATA_RETRIEVED, id, fn)
#define EVT_DATALOGGER_CURSOR(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_CURSOR, id, fn)
#define EVT_DATALOGGER_DISCONNECTED(id, fn) \
    EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_DISCONNECTED, id, fn)
#define EVT_DATALOGGER_PROGRAM_SENT(id, fn) \
    EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_PROGRAM_SENT, id, fn)
#define EVT_DATALOGGER_PROGRAM_RETRIEVED(id, fn) \
    EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_PROGRAM_RETRIEVED, id, fn)
#define EVT_DATALOGGER_IDLE(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_IDLE, id, fn)
#define EVT_DATALOGGER_COMMAND_EXECUTED(id, fn) \
    EVT_DATALOGGER_RESPONSE(wxEVT_DATALOGGER_COMMAND_EXECUTED, id, fn)

#endif
