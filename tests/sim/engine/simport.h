#ifndef SIM_SIMPORT_H
#define SIM_SIMPORT_H

#include "ports/cominterface.h"
#include "simstation.h"
#include "streams/timing.h"

#include <atomic>
#include <functional>

// An in-process port to a simulated station on virtual time: Sleep and timed reads advance the
// clock instead of waiting, so long timeouts and hundreds of empty polls cost nothing.
class SimPort : public ComBase
{
public:
    explicit SimPort(SimStation& station, int timeoutMs = 1500) : m_station(station), m_timeout(SimMs(timeoutMs)) {}

    int Open() override;
    int Close() override;
    int Status() override { return 0; }
    int Read(char* buf, int len) override;
    int Write(const char* buf, int len) override;
    int Readv(char* buf, int len) override;
    int Writev(const char* buf, int len) override;
    void Sleep(int ms) override;
    void Abort() override { ++m_aborts; }

    SimTime Now() const { return m_now; }
    // The port's virtual time as a clock, for what times its waits on this port.
    Clock& GetClock() { return m_clock; }
    bool IsOpen() const { return m_open; }
    int Closes() const { return m_closes; }
    int Aborts() const { return m_aborts; }
    // Open returns this (a negative value plays a port that does not open).
    void SetOpenResult(int result) { m_openResult = result; }
    // Runs `action` once, right after the read that brings the bytes read in all to `count`.
    void AfterBytesRead(int64_t count, std::function<void()> action);
    // Runs `action` once, as soon as a wait (a sleep or a timed read) brings the clock to `when`
    // or past it: the main thread acting while the worker waits.
    void AtTime(SimTime when, std::function<void()> action);

private:
    class PortClock : public Clock
    {
    public:
        explicit PortClock(SimPort& port) : m_port(port) {}
        int64_t NowMs() override { return m_port.Now() / 1000; }
        void SleepMs(int ms) override { m_port.Sleep(ms); }

    private:
        SimPort& m_port;
    };

    int Take(char* buf, int len);
    void AdvanceTo(SimTime when);

    SimStation& m_station;
    SimTime m_timeout;
    SimTime m_now = 0;
    bool m_open = false;
    int m_openResult = 0;
    int m_closes = 0;
    std::atomic<int> m_aborts{0};
    int64_t m_read = 0;
    int64_t m_hookAt = -1;
    std::function<void()> m_hook;
    PortClock m_clock{*this};
    SimTime m_timedAt = kSimNever;
    std::function<void()> m_timed;
};

#endif
