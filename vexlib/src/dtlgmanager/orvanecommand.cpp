/*
 * Runs the Orvane requests against the manager's driver. Execute takes that driver as an Orvane
 * one, picks the work by the command code and reads its parameters by position through GetInt and
 * GetVoidPtr. It turns the driver's result into the answer event: failures and unknown codes give
 * NewError, whole records come back in their own event types, and plain outcomes go through
 * NewResult. The debug-report case writes into the stream the command owns and releases that
 * stream as soon as the report is done, whether or not it succeeded.
 */
#include "dtlgmanager/orvanecommand.h"

#include "decoders/calibrationdata.h"
#include "decoders/netinfo_types.h"
#include "drivers/orvaneinterface.h"
#include "dtlgmanager/dtlgmanager.h"
#include "dtlgmanager/orvaneevents.h"
#include "streams/progress.h"

#include <locale>
#include <sstream>
#include <string>

namespace {

// The table about to be sent, on standard output: every point, then the count.
void PrintCalibration(const CalibrationData& data)
{
    // The classic locale keeps a dot as the decimal separator whatever the user's locale, so it
    // cannot be mixed up with the comma written between x and y.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // Always six points, whatever m_numPoints says.
    for (int i = 0; i < 6; ++i)
        text << data.m_x[i] << "," << data.m_y[i] << "\n";
    text << static_cast<int>(data.m_numPoints) << "\n";
    PrintProgress(text.str());
}

bool WriteAll(OutStreamInterface* out, const std::string& text)
{
    // Succeeds only when Write reports every byte written; a short write counts as a failure.
    return out->Write(text.data(), static_cast<int>(text.size())) == static_cast<int>(text.size());
}

} // namespace

OrvaneCommand::OrvaneCommand(DataloggerManager* manager, wxEvtHandler* handler, int code)
    : DataloggerCommand(manager, handler, code)
{
}

OrvaneCommand::OrvaneCommand(DataloggerManager* manager, wxEvtHandler* handler, OutStreamInterface* out)
    : DataloggerCommand(manager, handler, ORVANE_CMD_DEBUG_REPORT), m_report(out)
{
}

std::unique_ptr<wxEvent> OrvaneCommand::Execute()
{
    // dynamic_cast gives null for a driver of another kind, and the request then fails before its
    // code is looked at.
    auto* o = dynamic_cast<OrvaneInterface*>(m_manager->GetDatalogger());
    if (!o)
        return NewError();

    switch (m_code) {
    case ORVANE_CMD_FIND_SENSORS: {
        int count = 0;
        if (!o->FindSensors(&count))
            return NewError();
        return NewResponse(wxEVT_ORVANE_SENSORS_FOUND, {wxVariant(static_cast<long>(count))});
    }
    case ORVANE_CMD_GET_NODE_LIST: {
        std::vector<int> nodes;
        if (!o->GetNodeList(&nodes))
            return NewError();
        // One long per node, in the driver's order; an empty list still gives an answer, just with
        // no values.
        auto event = NewResponse(wxEVT_ORVANE_NODE_LIST);
        for (int node : nodes)
            event->AddValue(wxVariant(static_cast<long>(node)));
        return event;
    }
    case ORVANE_CMD_GET_CHANNEL_INFO: {
        ChannelInfo info;
        if (!o->GetChannelInfo(GetInt(0), GetInt(1), &info))
            return NewError();
        return std::make_unique<wxOrvaneChannelInfoEvent>(wxEVT_ORVANE_CHANNEL_INFO, info);
    }
    case ORVANE_CMD_GET_NODE_INFO: {
        NodeInfo info;
        if (!o->GetNodeInfo(GetInt(0), &info))
            return NewError();
        return std::make_unique<wxOrvaneNodeInfoEvent>(wxEVT_ORVANE_NODE_INFO, info);
    }
    case ORVANE_CMD_CONNECT_CHANNEL:
        return NewResult(o->ConnectChannel(GetInt(0), GetInt(1), GetInt(2)), wxEVT_DATALOGGER_DONE);
    case ORVANE_CMD_DISCONNECT_CHANNEL:
        return NewResult(o->DisconnectChannel(GetInt(0), GetInt(1)), wxEVT_DATALOGGER_DONE);
    case ORVANE_CMD_RETRIEVE_NETWORK:
        // The stream arrives as a void pointer in parameter 0; it stays the caller's and is only
        // written here.
        return NewResult(o->RetrieveNetwork(static_cast<OutStreamInterface*>(GetVoidPtr(0))),
                         wxEVT_DATALOGGER_DONE);
    case ORVANE_CMD_RETRIEVE_DESCRIPTORS:
        return NewResult(o->RetrieveDescriptors(static_cast<OutStreamInterface*>(GetVoidPtr(0))),
                         wxEVT_DATALOGGER_DONE);
    case ORVANE_CMD_DISCONNECT_ALL:
        return NewResult(o->DisconnectAll(), wxEVT_DATALOGGER_DONE);
    case ORVANE_CMD_GET_CALIBRATION: {
        CalibrationData data;
        if (!o->GetCalibration(GetInt(0), GetInt(1), &data))
            return NewError();
        return std::make_unique<wxOrvaneChannelCalibrationEvent>(wxEVT_ORVANE_CHANNEL_CALIBRATION, data);
    }
    case ORVANE_CMD_SET_CALIBRATION: {
        // Parameter 2 holds the caller's CalibrationData; a null one fails before anything is
        // printed or sent.
        auto* data = static_cast<const CalibrationData*>(GetVoidPtr(2));
        if (!data)
            return NewError();
        // Printed before the driver call, so the table shows even when sending it fails.
        PrintCalibration(*data);
        return NewResult(o->SetCalibration(GetInt(0), GetInt(1), data), wxEVT_DATALOGGER_DONE);
    }
    case ORVANE_CMD_DEBUG_REPORT: {
        // A missing stream, for instance one already given back, fails without touching the
        // driver. reset releases the stream once, even after a failed write, so nothing is left
        // for the destructor to release.
        const bool ok = m_report && WriteDebugReport(o);
        m_report.reset();
        return NewResult(ok, wxEVT_DATALOGGER_DONE);
    }
    case ORVANE_CMD_MEM_DUMP:
        return NewResult(o->MemDump(static_cast<OutStreamInterface*>(GetVoidPtr(0)), 1),
                         wxEVT_ORVANE_MEM_DUMP_DONE);
    default:
        // A code outside the Orvane set answers with the error event.
        return NewError();
    }
}

// One line per listed node, numbered by its place in the list, then the debug information and
// the log; the debug counters are reset only once both are in the report. A node that cannot be
// listed or queried does not fail the report: it shows an empty name.
bool OrvaneCommand::WriteDebugReport(OrvaneInterface* orvane)
{
    std::vector<int> nodes;
    // The result is not checked; whatever the vector holds afterwards is listed.
    orvane->GetNodeList(&nodes);
    for (size_t i = 0; i < nodes.size(); ++i) {
        NodeInfo info;
        orvane->GetNodeInfo(nodes[i], &info);
        // The number is the index, not the node id: the third listed node is written as "Nodo 2".
        // A failed write ends the report at once.
        if (!WriteAll(m_report.get(), "Nodo " + std::to_string(i) + ": " + info.m_name + "\n"))
            return false;
    }
    // && evaluates left to right and stops at the first failure, which is what keeps DebugReset
    // last.
    return orvane->GetDebugInfo(m_report.get()) && orvane->GetLog(m_report.get()) && orvane->DebugReset();
}
