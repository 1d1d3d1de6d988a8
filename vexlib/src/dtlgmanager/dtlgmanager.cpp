/*
 * Runs every exchange with a datalogger driver on one worker thread and hands the answers back as
 * events. Connect starts the worker, which connects the driver and then takes queued commands one
 * at a time. It executes each under m_driverBusy and posts its answer to the command's handler, or
 * posts an idle event when kIdleWait passes with none. Requests are pushed under m_critSect and
 * refused once the manager stops accepting. Counting commands queued and taken lets an abort cover
 * only requests made before it. Joining the worker reports a requested disconnection to the sink.
 */
#include "dtlgmanager/dtlgmanager.h"

#include "drivers/dataloggerinterface.h"

#include <chrono>
#include <wx/thread.h>

namespace {

// Also the period of the idle event while nothing is asked.
const std::chrono::milliseconds kIdleWait(100);

// The variant holds only the pointer, so the stream must stay alive until the command's answer
// arrives.
wxVariant VoidParam(void* p)
{
    return wxVariant(p);
}

} // namespace

class DataloggerManager::ConnectionThread : public wxThread
{
public:
    // Joinable, so JoinWorker can wait for it and then free it.
    explicit ConnectionThread(DataloggerManager* manager)
        : wxThread(wxTHREAD_JOINABLE), m_manager(manager)
    {
    }

private:
    ExitCode Entry() override
    {
        m_manager->Work();
        return 0;
    }

    DataloggerManager* m_manager;
};

// No worker runs until Connect.
DataloggerManager::DataloggerManager(wxEvtHandler* handler, DataloggerInterface* datalogger)
    : m_disconnectAsked(false), m_accepting(false), m_ended(false), m_handler(handler),
      m_datalogger(datalogger)
{
}

DataloggerManager::~DataloggerManager()
{
    // When connected, Disconnect queues the exit and waits; otherwise a worker that is still
    // ending is waited for and joined before the manager goes.
    if (IsConnected()) {
        Disconnect();
    } else if (m_thread) {
        WaitWorkerEnd(std::chrono::milliseconds::max());
        JoinWorker();
    }
}

// True only while requests are accepted; otherwise a worker that has already ended is joined here
// without waiting.
bool DataloggerManager::IsConnected()
{
    if (!m_thread)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_critSect);
        if (m_accepting)
            return true;
    }
    // The connect failed or the connection is ending: join the worker once it has ended.
    FinishDisconnect(std::chrono::milliseconds(0));
    return false;
}

bool DataloggerManager::Connect()
{
    // Refused while connected or when there is no driver.
    if (IsConnected() || !m_datalogger)
        return false;
    // A worker still ending holds the driver: let it finish first.
    if (m_thread) {
        WaitWorkerEnd(std::chrono::milliseconds::max());
        JoinWorker();
    }
    auto thread = std::make_unique<ConnectionThread>(this);
    {
        std::lock_guard<std::mutex> lock(m_critSect);
        // Only an exit that came after the last worker ended can be left here.
        TakeWaiting();
        m_accepting = true;
        m_ended = false;
        m_abortedUpTo = m_queued; // an abort of an earlier connection is over
        m_datalogger->ClearAbort();
    }
    // On failure the manager stops accepting and m_thread stays empty, so a later Connect can try
    // again.
    if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR) {
        std::lock_guard<std::mutex> lock(m_critSect);
        m_accepting = false;
        return false;
    }
    m_thread = std::move(thread);
    return true;
}

// Blocks until the worker has ended; returns false only when there is no worker.
bool DataloggerManager::Disconnect()
{
    if (!m_thread)
        return false;
    auto exit = std::make_unique<DataloggerCommand>(this, nullptr, CMD_DISCONNECT);
    {
        std::lock_guard<std::mutex> lock(m_critSect);
        // After a failed connect the worker has nothing left to run.
        if (m_accepting) {
            // Every pushed command is counted, so the numbering matches m_taken in NextCommand.
            ++m_queued;
            m_commands.push_back(std::move(exit));
            m_accepting = false;
            m_commandQueued.notify_one();
        }
    }
    // Set before the join, which then posts the disconnected event.
    m_disconnectAsked = true;
    WaitWorkerEnd(std::chrono::milliseconds::max());
    JoinWorker();
    return true;
}

// Unlike Disconnect it does not wait: waiting requests get errors, the running one is aborted and
// the exit is queued; IsConnected or FinishDisconnect joins the worker later.
void DataloggerManager::Shutdown()
{
    if (!m_thread)
        return;
    m_disconnectAsked = true;
    std::deque<std::unique_ptr<DataloggerCommand>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_critSect);
        // Already ending: what waits is the exit the worker still has to take.
        if (!m_accepting)
            return;
        m_accepting = false;
        dropped = TakeWaiting();
    }
    for (auto& cmd : dropped)
        Post(cmd->GetHandler(), NewError());
    // The queue is empty by now, so the worker goes from the aborted command to the disconnect,
    // which, queued after the abort, runs without it: the station still gets its goodbye.
    Abort();
    // Example: with five commands queued in all, Abort sets m_abortedUpTo to 5; the exit becomes
    // the sixth, and taking it makes m_taken 6, which clears the abort.
    std::lock_guard<std::mutex> lock(m_critSect);
    ++m_queued;
    m_commands.push_back(std::make_unique<DataloggerCommand>(this, nullptr, CMD_DISCONNECT));
    m_commandQueued.notify_one();
}

// True when there is no worker, or when it ended within wait and was joined; false leaves it for a
// later call.
bool DataloggerManager::FinishDisconnect(std::chrono::milliseconds wait)
{
    if (!m_thread)
        return true;
    if (!WaitWorkerEnd(wait))
        return false;
    JoinWorker();
    return true;
}

bool DataloggerManager::WaitWorkerEnd(std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(m_critSect);
    const auto ended = [this] { return m_ended; };
    // The max value means no limit and goes to the untimed wait instead of wait_for.
    if (wait == std::chrono::milliseconds::max()) {
        m_workerEnded.wait(lock, ended);
        return true;
    }
    return m_workerEnded.wait_for(lock, wait, ended);
}

// The worker must have ended or be about to. Answers a disconnect asked for.
void DataloggerManager::JoinWorker()
{
    // Blocks until the thread returns; resetting it is what makes IsConnected and Disconnect see
    // no worker.
    m_thread->Wait();
    m_thread.reset();
    if (m_disconnectAsked) {
        m_disconnectAsked = false;
        PostToSink(wxEVT_DATALOGGER_DISCONNECTED);
    }
}

void DataloggerManager::Abort()
{
    if (!m_datalogger)
        return;
    // Under the lock, so that the worker never clears this abort for a request made before it.
    std::lock_guard<std::mutex> lock(m_critSect);
    // Commands queued up to now stay aborted; the first one queued after this clears the abort
    // when the worker takes it.
    m_abortedUpTo = m_queued;
    m_datalogger->Abort();
}

// Runs task on the caller's thread only when the driver is free, the connection accepts requests
// and none are waiting; the driver lock held through task keeps the worker from executing
// meanwhile.
bool DataloggerManager::WhileIdle(const std::function<void()>& task)
{
    // Uses try_to_lock, so the caller never blocks behind a running command.
    std::unique_lock<std::mutex> driver(m_driverBusy, std::try_to_lock);
    if (!driver)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_critSect);
        if (!m_thread || !m_accepting || !m_commands.empty())
            return false;
    }
    task();
    return true;
}

bool DataloggerManager::Queue(DataloggerCommand* cmd)
{
    // Owned from here, so a refused command is deleted.
    std::unique_ptr<DataloggerCommand> owned(cmd);
    return Enqueue(owned);
}

// On refusal cmd keeps the command, which DebugReport relies on.
bool DataloggerManager::Enqueue(std::unique_ptr<DataloggerCommand>& cmd)
{
    if (!cmd)
        return false;
    std::lock_guard<std::mutex> lock(m_critSect);
    // Refused when not accepting or when MAX_WAITING commands already wait.
    if (!m_accepting || m_commands.size() >= MAX_WAITING)
        return false;
    ++m_queued;
    m_commands.push_back(std::move(cmd));
    m_commandQueued.notify_one();
    return true;
}

bool DataloggerManager::QueueWith(DataloggerCommand* cmd, std::initializer_list<wxVariant> params)
{
    // Parameters are appended in list order, so the first is read as index 0.
    for (const wxVariant& p : params)
        cmd->AddParam(p);
    return Queue(cmd);
}

wxEvtHandler* DataloggerManager::GetHandler() const
{
    // m_handlerLock keeps this read apart from SetHandler and from the worker's posts.
    std::lock_guard<std::mutex> lock(m_handlerLock);
    return m_handler;
}

void DataloggerManager::SetHandler(wxEvtHandler* handler)
{
    std::lock_guard<std::mutex> lock(m_handlerLock);
    m_handler = handler;
}

// Worker body.
void DataloggerManager::Work()
{
    Run();
    // m_ended is set under m_critSect, so a waiter in WaitWorkerEnd cannot miss the notification.
    std::lock_guard<std::mutex> lock(m_critSect);
    m_ended = true;
    m_workerEnded.notify_all();
}

void DataloggerManager::Run()
{
    int connected;
    {
        // The driver lock keeps a WhileIdle task off the driver while it connects.
        std::lock_guard<std::mutex> driver(m_driverBusy);
        connected = m_datalogger->Connect();
    }
    // Any nonzero result from the driver's Connect counts as a failed connection.
    if (connected != 0) {
        FailConnection();
        return;
    }
    PostToSink(wxEVT_DATALOGGER_CONNECTED);
    for (;;) {
        std::unique_ptr<DataloggerCommand> cmd = NextCommand();
        if (!cmd) {
            // Nothing arrived within kIdleWait.
            PostToSink(wxEVT_DATALOGGER_IDLE);
            continue;
        }
        std::unique_ptr<wxEvent> answer;
        {
            std::lock_guard<std::mutex> driver(m_driverBusy);
            answer = cmd->Execute();
        }
        // Disconnect answers once it has joined this thread.
        if (cmd->IsDisconnect())
            return;
        wxEvtHandler* target = cmd->GetHandler();
        // The command is destroyed here, on the worker, before its answer is queued.
        cmd.reset();
        Post(target, std::move(answer));
    }
}

// Refuses further requests and answers those already waiting, so that none waits forever.
void DataloggerManager::FailConnection()
{
    // Work sets m_ended afterwards, so IsConnected or a waiting Disconnect then joins the worker.
    std::deque<std::unique_ptr<DataloggerCommand>> dropped;
    {
        std::lock_guard<std::mutex> lock(m_critSect);
        m_accepting = false;
        dropped = TakeWaiting();
    }
    PostToSink(wxEVT_DATALOGGER_ERROR);
    for (auto& cmd : dropped)
        if (!cmd->IsDisconnect())
            Post(cmd->GetHandler(), NewError());
}

std::unique_ptr<DataloggerCommand> DataloggerManager::NextCommand()
{
    std::unique_lock<std::mutex> lock(m_critSect);
    // False on timeout with the queue still empty.
    if (!m_commandQueued.wait_for(lock, kIdleWait, [this] { return !m_commands.empty(); }))
        return nullptr;
    std::unique_ptr<DataloggerCommand> cmd = std::move(m_commands.front());
    m_commands.pop_front();
    // m_taken numbers commands in queue order; the abort is cleared only for a command numbered
    // after m_abortedUpTo.
    if (++m_taken > m_abortedUpTo)
        m_datalogger->ClearAbort();
    return cmd;
}

// Under m_critSect: the waiting commands leave the queue as taken, unrun.
std::deque<std::unique_ptr<DataloggerCommand>> DataloggerManager::TakeWaiting()
{
    std::deque<std::unique_ptr<DataloggerCommand>> taken;
    taken.swap(m_commands);
    // Counted as taken so the numbering still matches m_queued.
    m_taken += taken.size();
    return taken;
}

void DataloggerManager::Post(wxEvtHandler* target, std::unique_ptr<wxEvent> event)
{
    std::lock_guard<std::mutex> lock(m_handlerLock);
    // A null target drops the event, which the unique_ptr then deletes.
    if (target)
        wxQueueEvent(target, event.release());
}

void DataloggerManager::PostToSink(wxEventType type)
{
    std::lock_guard<std::mutex> lock(m_handlerLock);
    if (m_handler)
        wxQueueEvent(m_handler, new wxDataloggerResponseEvent(type));
}

// Every request method goes through here; OrvaneManager's version builds an OrvaneCommand instead.
bool DataloggerManager::Request(int code, std::initializer_list<wxVariant> params, wxEvtHandler* handler)
{
    return QueueWith(new DataloggerCommand(this, handler, code), params);
}

// False when refused; otherwise the answer comes later as an event to handler, or, with a null
// handler, to the manager's sink as it was when queued.
bool DataloggerManager::GetInputValue(long channel, wxEvtHandler* handler)
{
    return Request(CMD_GET_INPUT_VALUE, {wxVariant(channel)}, handler);
}

bool DataloggerManager::GetInputName(long channel, wxEvtHandler* handler)
{
    return Request(CMD_GET_INPUT_NAME, {wxVariant(channel)}, handler);
}

bool DataloggerManager::GetInputUnit(long channel, wxEvtHandler* handler)
{
    return Request(CMD_GET_INPUT_UNIT, {wxVariant(channel)}, handler);
}

bool DataloggerManager::GetNumInputs(wxEvtHandler* handler)
{
    return Request(CMD_GET_NUM_INPUTS, {}, handler);
}

bool DataloggerManager::GetInputValues(wxEvtHandler* handler)
{
    return Request(CMD_GET_INPUT_VALUES, {}, handler);
}

bool DataloggerManager::GetInputNames(wxEvtHandler* handler)
{
    return Request(CMD_GET_INPUT_NAMES, {}, handler);
}

bool DataloggerManager::GetInputUnits(wxEvtHandler* handler)
{
    return Request(CMD_GET_INPUT_UNITS, {}, handler);
}

bool DataloggerManager::GetProgramStatus(wxEvtHandler* handler)
{
    return Request(CMD_GET_PROGRAM_STATUS, {}, handler);
}

bool DataloggerManager::GetDateTime(wxEvtHandler* handler)
{
    return Request(CMD_GET_DATE_TIME, {}, handler);
}

bool DataloggerManager::SetDateTime(const wxDateTime& when, wxEvtHandler* handler)
{
    return Request(CMD_SET_DATE_TIME, {wxVariant(when)}, handler);
}

bool DataloggerManager::RetrieveData(OutStreamInterface* out, bool all, wxEvtHandler* handler)
{
    return Request(CMD_RETRIEVE_DATA, {VoidParam(out), wxVariant(all)}, handler);
}

bool DataloggerManager::Reset(wxEvtHandler* handler)
{
    return Request(CMD_RESET, {}, handler);
}

bool DataloggerManager::SetNewDataCursor(long cursor, wxEvtHandler* handler)
{
    return Request(CMD_SET_NEW_DATA_CURSOR, {wxVariant(cursor)}, handler);
}

bool DataloggerManager::GetNewDataCursor(wxEvtHandler* handler)
{
    return Request(CMD_GET_NEW_DATA_CURSOR, {}, handler);
}

bool DataloggerManager::SendProgram(InStreamInterface* in, wxEvtHandler* handler)
{
    return Request(CMD_SEND_PROGRAM, {VoidParam(in)}, handler);
}

bool DataloggerManager::RetrieveProgram(OutStreamInterface* out, wxEvtHandler* handler)
{
    return Request(CMD_RETRIEVE_PROGRAM, {VoidParam(out)}, handler);
}

bool DataloggerManager::Erase(wxEvtHandler* handler)
{
    return Request(CMD_ERASE, {}, handler);
}

bool DataloggerManager::GetStoreCursor(wxEvtHandler* handler)
{
    return Request(CMD_GET_STORE_CURSOR, {}, handler);
}

bool DataloggerManager::ExecuteCommand(const wxString& text, OutStreamInterface* out, wxEvtHandler* handler)
{
    return Request(CMD_EXECUTE_COMMAND, {wxVariant(text), VoidParam(out)}, handler);
}

OrvaneManager::OrvaneManager(wxEvtHandler* handler, DataloggerInterface* datalogger)
    : DataloggerManager(handler, datalogger)
{
}

OrvaneManager::~OrvaneManager() = default;

// Builds an OrvaneCommand instead of a DataloggerCommand.
bool OrvaneManager::Request(int code, std::initializer_list<wxVariant> params, wxEvtHandler* handler)
{
    return QueueWith(new OrvaneCommand(this, handler, code), params);
}

bool OrvaneManager::FindSensors(wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_FIND_SENSORS, {}, handler);
}

bool OrvaneManager::GetNodeList(wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_GET_NODE_LIST, {}, handler);
}

bool OrvaneManager::GetChannelInfo(long node, long channel, wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_GET_CHANNEL_INFO, {wxVariant(node), wxVariant(channel)}, handler);
}

bool OrvaneManager::GetNodeInfo(long node, wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_GET_NODE_INFO, {wxVariant(node)}, handler);
}

bool OrvaneManager::ConnectChannel(long node, long channel, long logicalChannel, wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_CONNECT_CHANNEL, {wxVariant(node), wxVariant(channel), wxVariant(logicalChannel)},
                   handler);
}

bool OrvaneManager::DisconnectChannel(long node, long channel, wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_DISCONNECT_CHANNEL, {wxVariant(node), wxVariant(channel)}, handler);
}

bool OrvaneManager::RetrieveNetwork(OutStreamInterface* out, wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_RETRIEVE_NETWORK, {VoidParam(out)}, handler);
}

bool OrvaneManager::RetrieveDescriptors(OutStreamInterface* out, wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_RETRIEVE_DESCRIPTORS, {VoidParam(out)}, handler);
}

bool OrvaneManager::DisconnectAll(wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_DISCONNECT_ALL, {}, handler);
}

bool OrvaneManager::GetCalibration(long node, long channel, wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_GET_CALIBRATION, {wxVariant(node), wxVariant(channel)}, handler);
}

bool OrvaneManager::SetCalibration(long node, long channel, CalibrationData* data, wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_SET_CALIBRATION, {wxVariant(node), wxVariant(channel), VoidParam(data)}, handler);
}

bool OrvaneManager::DebugReport(OutStreamInterface* out, wxEvtHandler* handler)
{
    // Built from the stream rather than from a code and parameters.
    auto* report = new OrvaneCommand(this, handler, out);
    std::unique_ptr<DataloggerCommand> cmd(report);
    if (Enqueue(cmd))
        return true;
    // Enqueue leaves the refused command in cmd, so report is still valid here, before cmd deletes
    // it on return.
    report->GiveBackReport();
    return false;
}

bool OrvaneManager::MemDump(OutStreamInterface* out, wxEvtHandler* handler)
{
    return Request(ORVANE_CMD_MEM_DUMP, {VoidParam(out)}, handler);
}
