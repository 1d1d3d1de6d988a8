/*
 * Renders datalogger response events as text for assertions and records events that any thread
 * queues to a sink. QueueEvent counts each queued event under a mutex and wakes waiters.
 * HandleNext waits until the queued count passes the handled count, then processes pending events,
 * which reach TryBefore. TryBefore counts IDLE events and keeps clones of all others. WaitFor,
 * WaitForIdle and Drain are loops over HandleNext.
 */
#include "responsesink.h"

#include "dtlgmanager/dtlgmanager.h"
#include "failonassert.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sstream>
#include <wx/init.h>

namespace {

// utf8_str gives UTF-8 bytes whatever the current locale is.
std::string Utf8(const wxString& s)
{
    return std::string(s.utf8_str());
}

std::string TypeName(wxEventType type)
{
    const struct { wxEventType type; const char* name; } names[] = {
        {wxEVT_DATALOGGER_CONNECTED, "CONNECTED"},
        {wxEVT_DATALOGGER_DONE, "DONE"},
        {wxEVT_DATALOGGER_ERROR, "ERROR"},
        {wxEVT_DATALOGGER_INPUT_VALUE, "INPUT_VALUE"},
        {wxEVT_DATALOGGER_INPUT_NAME, "INPUT_NAME"},
        {wxEVT_DATALOGGER_INPUT_UNIT, "INPUT_UNIT"},
        {wxEVT_DATALOGGER_NUM_INPUTS, "NUM_INPUTS"},
        {wxEVT_DATALOGGER_INPUT_VALUES, "INPUT_VALUES"},
        {wxEVT_DATALOGGER_INPUT_NAMES, "INPUT_NAMES"},
        {wxEVT_DATALOGGER_INPUT_UNITS, "INPUT_UNITS"},
        {wxEVT_DATALOGGER_PROGRAM_STATUS, "PROGRAM_STATUS"},
        {wxEVT_DATALOGGER_DATE_TIME, "DATE_TIME"},
        {wxEVT_DATALOGGER_DATA_RETRIEVED, "DATA_RETRIEVED"},
        {wxEVT_DATALOGGER_CURSOR, "CURSOR"},
        {wxEVT_DATALOGGER_DISCONNECTED, "DISCONNECTED"},
        {wxEVT_DATALOGGER_PROGRAM_SENT, "PROGRAM_SENT"},
        {wxEVT_DATALOGGER_PROGRAM_RETRIEVED, "PROGRAM_RETRIEVED"},
        {wxEVT_DATALOGGER_IDLE, "IDLE"},
        {wxEVT_DATALOGGER_COMMAND_EXECUTED, "COMMAND_EXECUTED"},
        {wxEVT_ORVANE_NODE_LIST, "NODE_LIST"},
        {wxEVT_ORVANE_NODE_INFO, "NODE_INFO"},
        {wxEVT_ORVANE_CHANNEL_INFO, "CHANNEL_INFO"},
        {wxEVT_ORVANE_SENSORS_FOUND, "SENSORS_FOUND"},
        {wxEVT_ORVANE_CHANNEL_CALIBRATION, "CHANNEL_CALIBRATION"},
        {wxEVT_ORVANE_MEM_DUMP_DONE, "MEM_DUMP_DONE"},
    };
    // This is a linear search of the table; a type not listed prints as "type " and its number.
    for (const auto& n : names)
        if (n.type == type)
            return n.name;
    return "type " + std::to_string(type);
}

// Each value by its own type: a date as the station clock's d/m/Y H:M:S, a string array as [a|b].
std::string ValueText(const wxDataloggerResponseEvent& e, int i)
{
    // The value type string chooses the format; an unlisted type prints as the type, a colon and
    // the value read as a string.
    const wxString type = e.GetValueType(i);
    if (type == "datetime")
        return Utf8(e.GetDateTime(i).Format("%d/%m/%Y %H:%M:%S", wxDateTime::UTC));
    if (type == "arrstring") {
        std::string text;
        // The whole event's string array is joined, not an entry chosen by i; an empty array gives
        // "[]".
        for (const wxString& s : e.GetArrayString())
            text += (text.empty() ? "" : "|") + Utf8(s);
        return "[" + text + "]";
    }
    if (type == "double") {
        std::ostringstream os;
        // The stream's default six significant digits give "21.5" for 21.5 and "1.23457e+06" for
        // 1234567.
        os << e.GetFloat(i);
        return os.str();
    }
    return Utf8(type) + ":" + Utf8(e.GetString(i));
}

} // namespace

void InitConsoleToolkit()
{
    // As a function-local static, the toolkit is initialised once per process, however many tests
    // call this; ASSERT_TRUE returns early on failure.
    static wxInitializer toolkit;
    ASSERT_TRUE(toolkit.IsOk());
    FailTestsOnToolkitAssertions();
}

std::string DescribeResponse(const wxEvent& event)
{
    std::ostringstream text;
    text << TypeName(event.GetEventType());
    // Only these event classes add a payload; any other event prints its type name alone.
    if (auto* e = dynamic_cast<const wxDataloggerResponseEvent*>(&event)) {
        for (size_t i = 0; i < e->GetCount(); ++i)
            text << " " << ValueText(*e, static_cast<int>(i));
    } else if (auto* e = dynamic_cast<const wxOrvaneNodeInfoEvent*>(&event)) {
        const NodeInfo& n = e->m_info;
        text << " {" << n.m_id << "," << n.m_address << "," << n.m_byte2 << "," << n.m_numChannels << ","
             << n.m_byte5 << "," << n.m_name << "}";
    } else if (auto* e = dynamic_cast<const wxOrvaneChannelInfoEvent*>(&event)) {
        const ChannelInfo& c = e->m_info;
        text << " {" << c.m_name << "," << c.m_text << "," << c.m_byte40 << "," << c.m_channel << ","
             << c.m_logicalChannel << "," << c.m_byte42 << "," << c.m_value << "}";
    } else if (auto* e = dynamic_cast<const wxOrvaneChannelCalibrationEvent*>(&event)) {
        const CalibrationData& c = e->m_calibration;
        text << " {";
        // All six points print whatever m_numPoints holds; the count is printed as an integer.
        for (int i = 0; i < 6; ++i)
            text << c.m_x[i] << ":" << c.m_y[i] << ",";
        text << static_cast<int>(c.m_numPoints) << "}";
    }
    return text.str();
}

void RecordingSink::QueueEvent(wxEvent* event)
{
    // The base queues the event first, so a waiter that sees m_queued rise finds the event already
    // pending.
    wxEvtHandler::QueueEvent(event);
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_queued;
    m_queuedMore.notify_all();
}

bool RecordingSink::TryBefore(wxEvent& event)
{
    // Returning true marks the event handled so no other handler sees it; IDLE events are counted,
    // not kept.
    if (event.GetEventType() == wxEVT_DATALOGGER_IDLE)
        ++m_idle;
    else
        m_events.emplace_back(event.Clone());
    return true;
}

bool RecordingSink::HandleNext(std::chrono::milliseconds wait)
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The predicate guards against spurious wake-ups; on timeout nothing is processed and
        // false is returned.
        if (!m_queuedMore.wait_for(lock, wait, [this] { return m_queued > m_handled; }))
            return false;
        ++m_handled;
    }
    // Processing runs outside the lock, so other threads can keep queueing meanwhile.
    ProcessPendingEvents();
    return true;
}

void RecordingSink::Drain()
{
    // With a zero wait, HandleNext returns false as soon as nothing more is queued.
    while (HandleNext(std::chrono::milliseconds(0)))
        ;
}

bool RecordingSink::WaitFor(size_t count)
{
    // The 10 s default applies to each HandleNext, not to the whole wait: three events each 9 s
    // apart still succeed.
    while (m_events.size() < count)
        if (!HandleNext())
            return false;
    return true;
}

bool RecordingSink::WaitForIdle()
{
    // Only an IDLE handled after this call counts; earlier ones are already in m_idle.
    const size_t before = m_idle;
    while (m_idle == before)
        if (!HandleNext())
            return false;
    return true;
}

std::vector<std::string> RecordingSink::Texts() const
{
    std::vector<std::string> texts;
    // Texts are built from the stored clones on each call.
    for (const auto& e : m_events)
        texts.push_back(DescribeResponse(*e));
    return texts;
}
