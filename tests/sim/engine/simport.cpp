/*
 * Drives a SimStation as a port on virtual time. Read and Readv pull what the station has sent by
 * the port's clock, and Write hands bytes to the station stamped with that clock. Sleep, or a
 * Readv waiting for more, moves the clock forward. Two one-shot hooks fire on the way: one after a
 * count of bytes read, one when the clock reaches a set time.
 */
#include "simport.h"

int SimPort::Open()
{
    if (m_openResult >= 0) {
        m_open = true;
        m_station.ResetLink();
    }
    return m_openResult;
}

int SimPort::Close()
{
    m_open = false;
    ++m_closes;
    return 0;
}

void SimPort::AfterBytesRead(int64_t count, std::function<void()> action)
{
    m_hookAt = count;
    m_hook = std::move(action);
}

void SimPort::Sleep(int ms)
{
    AdvanceTo(m_now + SimMs(ms));
}

void SimPort::AdvanceTo(SimTime when)
{
    m_now = when;
    // The action is moved out and cleared before it runs, so it fires once and may itself set a
    // new one.
    if (m_timed && m_now >= m_timedAt) {
        auto action = std::move(m_timed);
        m_timed = nullptr;
        action();
    }
}

void SimPort::AtTime(SimTime when, std::function<void()> action)
{
    m_timedAt = when;
    m_timed = std::move(action);
}

int SimPort::Take(char* buf, int len)
{
    int n = m_station.Take(buf, len, m_now);
    m_read += n;
    if (m_hook && m_read >= m_hookAt) {
        auto hook = std::move(m_hook);
        m_hook = nullptr;
        hook();
    }
    return n;
}

int SimPort::Read(char* buf, int len)
{
    if (!m_open)
        return -1;
    int n = Take(buf, len);
    // An empty read on a dropped link reports -1; bytes taken before the drop still come back
    // first.
    return n == 0 && m_station.Dropped() ? -1 : n;
}

int SimPort::Write(const char* buf, int len)
{
    if (!m_open || m_station.Dropped())
        return -1;
    m_station.Receive(buf, len, m_now);
    return len;
}

int SimPort::Readv(char* buf, int len)
{
    if (!m_open)
        return 0;
    // Waits for all len bytes up to the timeout, jumping the clock to each next arrival; when the
    // next arrival is later than the deadline (kSimNever when nothing more comes), the clock jumps
    // to the deadline and the bytes so far are returned.
    const SimTime deadline = m_now + m_timeout;
    int n = 0;
    for (;;) {
        n += Take(buf + n, len - n);
        if (n == len)
            return n;
        SimTime next = m_station.NextArrival();
        if (next > deadline) {
            AdvanceTo(deadline);
            return n;
        }
        if (next > m_now)
            AdvanceTo(next);
    }
}

int SimPort::Writev(const char* buf, int len)
{
    // Reports 0 rather than -1 on a closed or dropped port.
    return Write(buf, len) < 0 ? 0 : len;
}
