#ifndef VEXLIB_DTLGMANAGER_ORVANECOMMAND_H
#define VEXLIB_DTLGMANAGER_ORVANECOMMAND_H

#include "dtlgmanager/dtlgcommand.h"
#include "streams/streams.h"

class OrvaneInterface;

enum OrvaneCommandCode
{
    ORVANE_CMD_FIND_SENSORS = 0,
    ORVANE_CMD_GET_NODE_LIST,
    ORVANE_CMD_GET_CHANNEL_INFO,
    ORVANE_CMD_GET_NODE_INFO,
    ORVANE_CMD_CONNECT_CHANNEL,
    ORVANE_CMD_DISCONNECT_CHANNEL,
    ORVANE_CMD_RETRIEVE_NETWORK,
    ORVANE_CMD_RETRIEVE_DESCRIPTORS,
    ORVANE_CMD_DISCONNECT_ALL,
    ORVANE_CMD_GET_CALIBRATION,
    ORVANE_CMD_SET_CALIBRATION,
    ORVANE_CMD_DEBUG_REPORT,
    ORVANE_CMD_MEM_DUMP,
};

// A request of the Orvane manager. On a driver that is not an Orvane one every code answers
// the error event.
class OrvaneCommand : public DataloggerCommand
{
public:
    OrvaneCommand(DataloggerManager* manager, wxEvtHandler* handler, int code);
    // A debug report into out. The command owns out and releases it exactly once: after
    // running, or when it is dropped without running.
    OrvaneCommand(DataloggerManager* manager, wxEvtHandler* handler, OutStreamInterface* out);

    std::unique_ptr<wxEvent> Execute() override;
    bool IsDisconnect() const override { return false; }

    // For a refused request: the stream goes back to its caller.
    OutStreamInterface* GiveBackReport() { return m_report.release(); }

private:
    bool WriteDebugReport(OrvaneInterface* orvane);

    ReleasePtr<OutStreamInterface> m_report;
};

#endif
