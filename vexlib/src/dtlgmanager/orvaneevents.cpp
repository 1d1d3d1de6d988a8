/*
 * Registers the event types of the Orvane answers and gives the three record-carrying event
 * classes their run-time class information. Each of their constructors copies the record into the
 * event and stops propagation.
 */
#include "dtlgmanager/orvaneevents.h"

// Defined together, so the types are made in this order.
wxDEFINE_EVENT(wxEVT_ORVANE_NODE_LIST, wxDataloggerResponseEvent);
// The list, sensor-count and memory-dump answers reuse the generic response class; only answers
// that carry a record have a class of their own.
wxDEFINE_EVENT(wxEVT_ORVANE_NODE_INFO, wxOrvaneNodeInfoEvent);
wxDEFINE_EVENT(wxEVT_ORVANE_CHANNEL_INFO, wxOrvaneChannelInfoEvent);
wxDEFINE_EVENT(wxEVT_ORVANE_SENSORS_FOUND, wxDataloggerResponseEvent);
wxDEFINE_EVENT(wxEVT_ORVANE_CHANNEL_CALIBRATION, wxOrvaneChannelCalibrationEvent);
wxDEFINE_EVENT(wxEVT_ORVANE_MEM_DUMP_DONE, wxDataloggerResponseEvent);

wxIMPLEMENT_DYNAMIC_CLASS(wxOrvaneNodeInfoEvent, wxNotifyEvent);
wxIMPLEMENT_DYNAMIC_CLASS(wxOrvaneChannelInfoEvent, wxNotifyEvent);
wxIMPLEMENT_DYNAMIC_CLASS(wxOrvaneChannelCalibrationEvent, wxNotifyEvent);

// Like every answer, an unhandled one goes no further than its target.

wxOrvaneNodeInfoEvent::wxOrvaneNodeInfoEvent(wxEventType type, const NodeInfo& info)
    : wxNotifyEvent(type, 0), m_info(info)
{
    // StopPropagation sets the propagation level to none, so wxWidgets does not pass an unhandled
    // answer up to parent windows.
    StopPropagation();
}

wxOrvaneChannelInfoEvent::wxOrvaneChannelInfoEvent(wxEventType type, const ChannelInfo& info)
    : wxNotifyEvent(type, 0), m_info(info)
{
    StopPropagation();
}

wxOrvaneChannelCalibrationEvent::wxOrvaneChannelCalibrationEvent(wxEventType type,
                                                                 const CalibrationData& calibration)
    : wxNotifyEvent(type, 0), m_calibration(calibration)
{
    StopPropagation();
}
