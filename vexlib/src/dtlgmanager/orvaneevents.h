/*
 * Declares the Orvane answer events and the glue that lets windows bind them. Node info, channel
 * info and calibration each get a wxNotifyEvent subclass that holds its record by value, so a
 * cloned event carries a full copy. The other answers use wxDataloggerResponseEvent. Typedefs and
 * casting macros turn a handler method into a wxEvtHandler member pointer, and the EVT_ macros
 * build event-table entries from them.
 */
#ifndef VEXLIB_DTLGMANAGER_ORVANEEVENTS_H
#define VEXLIB_DTLGMANAGER_ORVANEEVENTS_H

#include "decoders/calibrationdata.h"
#include "decoders/netinfo_types.h"
#include "dtlgmanager/dtlgevents.h"

#include <wx/event.h>

// Answers of the Orvane requests that carry a whole record. The record is a copy of its own.

class wxOrvaneNodeInfoEvent : public wxNotifyEvent
{
public:
    // The default arguments make the class default-constructible, which the dynamic-class macros
    // need to create instances by name.
    explicit wxOrvaneNodeInfoEvent(wxEventType type = wxEVT_NULL, const NodeInfo& info = NodeInfo());
    // Copy-constructs, so the clone duplicates the whole record.
    wxEvent* Clone() const override { return new wxOrvaneNodeInfoEvent(*this); }

    // Public, so handlers read the record straight from the event.
    NodeInfo m_info;

private:
    wxDECLARE_DYNAMIC_CLASS(wxOrvaneNodeInfoEvent);
};

class wxOrvaneChannelInfoEvent : public wxNotifyEvent
{
public:
    explicit wxOrvaneChannelInfoEvent(wxEventType type = wxEVT_NULL, const ChannelInfo& info = ChannelInfo());
    wxEvent* Clone() const override { return new wxOrvaneChannelInfoEvent(*this); }

    ChannelInfo m_info;

private:
    wxDECLARE_DYNAMIC_CLASS(wxOrvaneChannelInfoEvent);
};

class wxOrvaneChannelCalibrationEvent : public wxNotifyEvent
{
public:
    explicit wxOrvaneChannelCalibrationEvent(wxEventType type = wxEVT_NULL,
                                             const CalibrationData& calibration = CalibrationData());
    wxEvent* Clone() const override { return new wxOrvaneChannelCalibrationEvent(*this); }

    CalibrationData m_calibration;

private:
    wxDECLARE_DYNAMIC_CLASS(wxOrvaneChannelCalibrationEvent);
};

// Handlers of these three bind through the generic datalogger response handler type.
wxDECLARE_EVENT(wxEVT_ORVANE_NODE_LIST, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_ORVANE_NODE_INFO, wxOrvaneNodeInfoEvent);
wxDECLARE_EVENT(wxEVT_ORVANE_CHANNEL_INFO, wxOrvaneChannelInfoEvent);
wxDECLARE_EVENT(wxEVT_ORVANE_SENSORS_FOUND, wxDataloggerResponseEvent);
wxDECLARE_EVENT(wxEVT_ORVANE_CHANNEL_CALIBRATION, wxOrvaneChannelCalibrationEvent);
wxDECLARE_EVENT(wxEVT_ORVANE_MEM_DUMP_DONE, wxDataloggerResponseEvent);

// The member-pointer type each handler is cast to; its parameter must be the exact event class.
typedef void (wxEvtHandler::*wxOrvaneNodeInfoEventFunction)(wxOrvaneNodeInfoEvent&);
typedef void (wxEvtHandler::*wxOrvaneChannelInfoEventFunction)(wxOrvaneChannelInfoEvent&);
typedef void (wxEvtHandler::*wxOrvaneChannelCalibrationEventFunction)(wxOrvaneChannelCalibrationEvent&);
#define wxOrvaneNodeInfoEventHandler(func) wxEVENT_HANDLER_CAST(wxOrvaneNodeInfoEventFunction, func)
#define wxOrvaneChannelInfoEventHandler(func) wxEVENT_HANDLER_CAST(wxOrvaneChannelInfoEventFunction, func)
#define wxOrvaneChannelCalibrationEventHandler(func) \
    wxEVENT_HANDLER_CAST(wxOrvaneChannelCalibrationEventFunction, func)

// Table entries for one id. The list, count and dump entries go through EVT_DATALOGGER_RESPONSE;
// the others use wx__DECLARE_EVT1 with the matching cast.
#define EVT_ORVANE_NODE_LIST(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_ORVANE_NODE_LIST, id, fn)
#define EVT_ORVANE_NODE_INFO(id, fn) \
    wx__DECLARE_EVT1(wxEVT_ORVANE_NODE_INFO, id, wxOrvaneNodeInfoEventHandler(fn))
#define EVT_ORVANE_CHANNEL_INFO(id, fn) \
    wx__DECLARE_EVT1(wxEVT_ORVANE_CHANNEL_INFO, id, wxOrvaneChannelInfoEventHandler(fn))
#define EVT_ORVANE_SENSORS_FOUND(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_ORVANE_SENSORS_FOUND, id, fn)
#define EVT_ORVANE_CHANNEL_CALIBRATION(id, fn) \
    wx__DECLARE_EVT1(wxEVT_ORVANE_CHANNEL_CALIBRATION, id, wxOrvaneChannelCalibrationEventHandler(fn))
#define EVT_ORVANE_MEM_DUMP_DONE(id, fn) EVT_DATALOGGER_RESPONSE(wxEVT_ORVANE_MEM_DUMP_DONE, id, fn)

#endif
