/*
 * Simulates a port in memory. Deliver appends to a pending buffer, and Read and Readv drain it
 * through Take. Write and Writev record bytes through Put, whose onWrite hook may Deliver a reply
 * at once. On a closed port, Read and Write return -1 while Readv and Writev return 0. A short
 * Readv first calls onIdle for more bytes, then charges the timeout to the clock.
 */
#include "scriptedport.h"

#include "virtualclock.h"

#include <algorithm>

ScriptedPort::ScriptedPort(VirtualClock* clock, int timeoutMs) : m_clock(clock), m_timeout(timeoutMs) {}

void ScriptedPort::Deliver(const std::string& bytes)
{
    m_pending += bytes;
}

int ScriptedPort::Open()
{
    m_events.push_back("open");
    // A negative openResult, such as -1, leaves the port closed, so later Reads fail.
    m_open = openResult >= 0;
    return openResult;
}

int ScriptedPort::Close()
{
    m_events.push_back("close");
    m_open = false;
    m_pending.clear(); // as a serial device drops its unread input on its last close
    return 0;
}

int ScriptedPort::Take(char* buf, int len)
{
    // This returns at most what is pending: with len 10 and 4 bytes pending, it copies 4.
    const int n = std::min(len, static_cast<int>(m_pending.size()));
    std::copy_n(m_pending.begin(), n, buf);
    m_pending.erase(0, static_cast<size_t>(n));
    return n;
}

int ScriptedPort::Put(const char* buf, int len)
{
    const std::string bytes(buf, static_cast<size_t>(len));
    m_written += bytes;
    m_events.push_back("write:" + bytes);
    if (onWrite)
        onWrite(bytes);
    return len;
}

int ScriptedPort::Read(char* buf, int len)
{
    if (!m_open)
        return -1;
    return Take(buf, len);
}

int ScriptedPort::Write(const char* buf, int len)
{
    return m_open ? Put(buf, len) : -1;
}

int ScriptedPort::Readv(char* buf, int len)
{
    if (!m_open || len <= 0)
        return 0;
    int n = Take(buf, len);
    // onIdle gets one chance to Deliver more bytes, which fill the rest of the buffer.
    if (n < len && onIdle) {
        onIdle();
        n += Take(buf + n, len - n);
    }
    // A read still short costs the full timeout, 2500 ms by default, on the virtual clock.
    if (n < len && m_clock)
        m_clock->Advance(m_timeout);
    return n;
}

int ScriptedPort::Writev(const char* buf, int len)
{
    return m_open && len > 0 ? Put(buf, len) : 0;
}

void ScriptedPort::Sleep(int ms)
{
    m_events.push_back("sleep:" + std::to_string(ms));
    if (m_clock)
        m_clock->Advance(ms);
}

bool ScriptedPort::GetLineState(unsigned* state)
{
    // With no lineState set, the lines cannot be read and false is returned.
    return lineState && lineState(state);
}
