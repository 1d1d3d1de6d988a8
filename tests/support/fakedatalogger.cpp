/*
 * Fake drivers log every call through FakeDriverCore::Enter, which also decides whether the call
 * succeeds. A test arms a hold with HoldIn, waits with WaitHeld until the worker thread is parked
 * inside that operation, then releases it with Resume or AbortCall. All state sits under one
 * mutex, and one condition variable wakes both the parked worker and the waiting test. FakeOrvane
 * answers from FakeReadings only when Enter succeeds, and FakeFile stands in for a disk of limited
 * room.
 */
#include "fakedatalogger.h"

#include <algorithm>
#include <chrono>

bool FakeDriverCore::Enter(const std::string& call)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
    // Matching uses only the name before '(', so "GetInputValue(3)" is held or failed as
    // "GetInputValue".
    const std::string op = call.substr(0, call.find('('));
    bool aborted = false;
    if (op == m_hold) {
        // Clearing m_hold makes the hold one-shot: the next call of the same operation passes
        // straight through.
        m_hold.clear();
        m_held = true;
        // This resets the flag so that an abort of an earlier hold cannot fail this one.
        m_aborted = false;
        m_changed.notify_all();
        // This waits for Resume or an abortable AbortCall to clear m_held. After 30 s the call
        // clears it itself, so Held() no longer reports true.
        if (!m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return !m_held; }))
            m_held = false;
        aborted = m_aborted;
    }
    // A call fails if it was aborted while held, if an abort still stands, or if its operation is
    // in the failing set. A non-abortable hold released by Resume therefore still fails if
    // AbortCall came meanwhile.
    return !aborted && !m_abortStands && m_failing.count(op) == 0;
}

void FakeDriverCore::Fail(const std::string& op, bool fail)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (fail)
        m_failing.insert(op);
    else
        m_failing.erase(op);
}

void FakeDriverCore::HoldIn(const std::string& op, bool abortable)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = op;
    m_abortable = abortable;
}

bool FakeDriverCore::Held() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
}

bool FakeDriverCore::AbortStands() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_abortStands;
}

bool FakeDriverCore::WaitHeld()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // wait_for returns the predicate's value: true as soon as a worker is parked, false once 10 s
    // pass without one.
    return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_held; });
}

void FakeDriverCore::Resume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = false;
    m_changed.notify_all();
}

void FakeDriverCore::AbortCall()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(m_held ? "Abort(busy)" : "Abort");
    m_abortStands = true;
    // Only an abortable hold is released here. A non-abortable one stays parked until Resume or
    // the 30 s limit.
    if (m_held && m_abortable) {
        m_aborted = true;
        m_held = false;
        m_changed.notify_all();
    }
}

void FakeDriverCore::ClearAbortCall()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_abortStands = false;
}

std::vector<std::string> FakeDriverCore::Calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

bool WriteText(OutStreamInterface* out, const std::string& text)
{
    // This is true only when there is a stream and it accepted every byte. A FakeFile short of
    // room makes it false.
    return out && out->Write(text.data(), static_cast<int>(text.size())) == static_cast<int>(text.size());
}

bool FakeOrvane::FindSensors(int* count)
{
    return Out(Enter("FindSensors()"), count, sensorsFound);
}

bool FakeOrvane::GetChannelInfo(int node, int channel, ChannelInfo* info)
{
    // this-> is needed because the parameter channel hides the member.
    return Out(Enter("GetChannelInfo(" + Join({node, channel}) + ")"), info, this->channel);
}

bool FakeOrvane::GetNodeInfo(int node, NodeInfo* info)
{
    if (!Enter("GetNodeInfo(" + std::to_string(node) + ")"))
        return false;
    // The answers are derived from node: node 5 gets address 105. nodeNames[node] yields an empty
    // name for a node not in the map, and adds that node to the map.
    info->m_id = node;
    info->m_address = node + 100;
    info->m_byte2 = 2;
    info->m_numChannels = 4;
    info->m_byte5 = 5;
    info->m_name = nodeNames[node];
    return true;
}

bool FakeOrvane::ConnectChannel(int node, int channel, int logicalChannel)
{
    return Enter("ConnectChannel(" + Join({node, channel, logicalChannel}) + ")");
}

bool FakeOrvane::DisconnectChannel(int node, int channel)
{
    return Enter("DisconnectChannel(" + Join({node, channel}) + ")");
}

bool FakeOrvane::DisconnectAll()
{
    return Enter("DisconnectAll()");
}

bool FakeOrvane::MemDump(OutStreamInterface* out, int format)
{
    // Nothing is written unless Enter succeeds, so a failed or aborted dump leaves out untouched.
    return Enter("MemDump(" + std::to_string(format) + ")") && WriteText(out, transferText);
}

bool FakeOrvane::RetrieveNetwork(OutStreamInterface* out)
{
    return Enter("RetrieveNetwork()") && WriteText(out, transferText);
}

bool FakeOrvane::RetrieveDescriptors(OutStreamInterface* out)
{
    return Enter("RetrieveDescriptors()") && WriteText(out, transferText);
}

bool FakeOrvane::SetCalibration(int node, int channel, const CalibrationData* data)
{
    // The table is stored before Enter, so received is set even when the call fails.
    received = *data;
    return Enter("SetCalibration(" + Join({node, channel}) + ")");
}

bool FakeOrvane::GetCalibration(int node, int channel, CalibrationData* data)
{
    return Out(Enter("GetCalibration(" + Join({node, channel}) + ")"), data, calibration);
}

bool FakeOrvane::GetLog(OutStreamInterface* out)
{
    return Enter("GetLog()") && WriteText(out, log);
}

bool FakeOrvane::GetDebugInfo(OutStreamInterface* out)
{
    return Enter("GetDebugInfo()") && WriteText(out, debugInfo);
}

bool FakeOrvane::DebugReset()
{
    return Enter("DebugReset()");
}

bool FakeOrvane::GetNodeList(std::vector<int>* nodes)
{
    return Out(Enter("GetNodeList()"), nodes, this->nodes);
}

int FakeFile::Write(const void* data, int size)
{
    // A size of zero or less writes nothing and returns 0.
    if (size <= 0)
        return 0;
    // This takes the remaining room, floored at 0. With room 10, 8 bytes kept and size 5, only 2
    // bytes are taken. The default room of npos leaves Write effectively unbounded.
    const size_t n = std::min(static_cast<size_t>(size), room - std::min(room, text.size()));
    text.append(static_cast<const char*>(data), n);
    return static_cast<int>(n);
}
