#ifndef VEXLIB_DTLGMANAGER_DTLGMANAGER_H
#define VEXLIB_DTLGMANAGER_DTLGMANAGER_H

#include "dtlgmanager/dtlgcommand.h"
#include "dtlgmanager/dtlgevents.h"
#include "dtlgmanager/orvanecommand.h"
#include "dtlgmanager/orvaneevents.h"
#include "dtlgmanager/wallclock.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/string.h>

struct CalibrationData;
class DataloggerInterface;
class InStreamInterface;
class OutStreamInterface;

// The way every window talks to a datalogger. Requests (main thread) wait in a bounded queue;
// one worker thread per connection runs them on the driver and posts each answer as an event
// to the handler named in the request or, when none is named, to the sink of request time.
// Every accepted request is answered exactly once; a refused one posts nothing and returns false.
class DataloggerManager
{
public:
    // Commands waiting behind the running one; more are refused.
    static const size_t MAX_WAITING = 5;

    // handler is the sink; the driver stays the caller's.
    DataloggerManager(wxEvtHandler* handler, DataloggerInterface* datalogger);
    // Disconnects first: the waiting commands still run and answer, and the worker is joined.
    virtual ~DataloggerManager();

    // Starts the worker, which connects the driver and posts CONNECTED or ERROR to the sink.
    // False when a worker is already there or the thread cannot be started.
    bool Connect();
    // Ends the worker after the commands already waiting (never refused for a full queue),
    // joins it and posts DISCONNECTED to the sink. Blocks until then. False without a worker.
    bool Disconnect();
    // Ends the connection without waiting on the link: the running command (or connect) is
    // aborted, the waiting ones are answered with ERROR unrun, and the worker disconnects the
    // driver and ends by itself. FinishDisconnect then joins it.
    void Shutdown();
    // True once the worker has ended (within wait): it is joined and DISCONNECTED posted to the
    // sink, once. True at once without a worker; false while it still runs.
    bool FinishDisconnect(std::chrono::milliseconds wait);
    // False without a worker, after its connect failed or once it is ending; a worker that has
    // ended is joined here. Never waits.
    bool IsConnected();
    // Reaches the driver at once, from the calling thread, bypassing the queue. It holds for the
    // running request and those already waiting; a request made later starts without it.
    void Abort();
    // Runs task on the calling thread only while the link is up and no command runs or waits;
    // the worker starts none until task returns. False, without running it, otherwise. For
    // reading what a station sends unasked without taking a reply from a request.
    bool WhileIdle(const std::function<void()>& task);

    // Takes cmd; a refused command is deleted.
    bool Queue(DataloggerCommand* cmd);

    // The sink. Windows change it only through these: the worker posts CONNECTED, ERROR and
    // IDLE while holding the same lock, so once SetHandler returns the previous sink gets
    // nothing more from the worker.
    wxEvtHandler* GetHandler() const;
    void SetHandler(wxEvtHandler* handler);

    DataloggerInterface* GetDatalogger() const { return m_datalogger; }

    // Requests. A NULL handler means the sink as it is when the request is made. The streams
    // stay the caller's and must live until the answer arrives; they are used on the worker.
    bool GetInputValue(long channel, wxEvtHandler* handler = nullptr);
    bool GetInputName(long channel, wxEvtHandler* handler = nullptr);
    bool GetInputUnit(long channel, wxEvtHandler* handler = nullptr);
    bool GetNumInputs(wxEvtHandler* handler = nullptr);
    bool GetInputValues(wxEvtHandler* handler = nullptr);
    bool GetInputNames(wxEvtHandler* handler = nullptr);
    bool GetInputUnits(wxEvtHandler* handler = nullptr);
    bool GetProgramStatus(wxEvtHandler* handler = nullptr);
    // The station's clock both ways as a WallClock value (dtlgmanager/wallclock.h).
    bool GetDateTime(wxEvtHandler* handler = nullptr);
    bool SetDateTime(const wxDateTime& when, wxEvtHandler* handler = nullptr);
    bool RetrieveData(OutStreamInterface* out, bool all, wxEvtHandler* handler = nullptr);
    bool Reset(wxEvtHandler* handler = nullptr);
    bool SetNewDataCursor(long cursor, wxEvtHandler* handler = nullptr);
    bool GetNewDataCursor(wxEvtHandler* handler = nullptr);
    bool SendProgram(InStreamInterface* in, wxEvtHandler* handler = nullptr);
    bool RetrieveProgram(OutStreamInterface* out, wxEvtHandler* handler = nullptr);
    bool Erase(wxEvtHandler* handler = nullptr);
    bool GetStoreCursor(wxEvtHandler* handler = nullptr);
    bool ExecuteCommand(const wxString& text, OutStreamInterface* out, wxEvtHandler* handler = nullptr);

protected:
    // Like Queue, but a refused command stays in cmd.
    bool Enqueue(std::unique_ptr<DataloggerCommand>& cmd);
    bool QueueWith(DataloggerCommand* cmd, std::initializer_list<wxVariant> params);

private:
    class ConnectionThread;

    bool Request(int code, std::initializer_list<wxVariant> params, wxEvtHandler* handler);

    // Worker side.
    void Work();
    void Run();
    void FailConnection();
    std::unique_ptr<DataloggerCommand> NextCommand();
    std::deque<std::unique_ptr<DataloggerCommand>> TakeWaiting();
    void Post(wxEvtHandler* target, std::unique_ptr<wxEvent> event);
    void PostToSink(wxEventType type);

    void JoinWorker();
    bool WaitWorkerEnd(std::chrono::milliseconds wait);

    // Touched by the main thread only.
    std::unique_ptr<ConnectionThread> m_thread;
    bool m_disconnectAsked;

    std::mutex m_critSect;
    std::condition_variable m_commandQueued;
    std::condition_variable m_workerEnded;
    // Guarded by m_critSect.
    std::deque<std::unique_ptr<DataloggerCommand>> m_commands;
    bool m_accepting;
    bool m_ended;
    // Requests queued and taken so far, and how many had been queued at the last abort.
    uint64_t m_queued = 0;
    uint64_t m_taken = 0;
    uint64_t m_abortedUpTo = 0;

    // Held by the worker while the driver works (connect and every command).
    std::mutex m_driverBusy;

    mutable std::mutex m_handlerLock;
    wxEvtHandler* m_handler;

    DataloggerInterface* const m_datalogger;
};

// The manager of an Orvane station: the generic requests plus the sensor network, calibration,
// memory dump and debug report.
class OrvaneManager : public DataloggerManager
{
public:
    OrvaneManager(wxEvtHandler* handler, DataloggerInterface* datalogger);
    ~OrvaneManager() override;

    bool FindSensors(wxEvtHandler* handler = nullptr);
    bool GetNodeList(wxEvtHandler* handler = nullptr);
    bool GetChannelInfo(long node, long channel, wxEvtHandler* handler = nullptr);
    bool GetNodeInfo(long node, wxEvtHandler* handler = nullptr);
    bool ConnectChannel(long node, long channel, long logicalChannel, wxEvtHandler* handler = nullptr);
    bool DisconnectChannel(long node, long channel, wxEvtHandler* handler = nullptr);
    bool RetrieveNetwork(OutStreamInterface* out, wxEvtHandler* handler = nullptr);
    bool RetrieveDescriptors(OutStreamInterface* out, wxEvtHandler* handler = nullptr);
    bool DisconnectAll(wxEvtHandler* handler = nullptr);
    bool GetCalibration(long node, long channel, wxEvtHandler* handler = nullptr);
    // data stays the caller's until the answer arrives.
    bool SetCalibration(long node, long channel, CalibrationData* data, wxEvtHandler* handler = nullptr);
    // Accepted: the stream passes to the request and is released once, whatever happens.
    // Refused: it stays the caller's.
    bool DebugReport(OutStreamInterface* out, wxEvtHandler* handler = nullptr);
    bool MemDump(OutStreamInterface* out, wxEvtHandler* handler = nullptr);

private:
    bool Request(int code, std::initializer_list<wxVariant> params, wxEvtHandler* handler);
};

#endif
