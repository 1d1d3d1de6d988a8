#ifndef VEXLIB_TIMING_H
#define VEXLIB_TIMING_H

#include <cstdint>

// Monotonic milliseconds. The long fixed waits of the links take one, so that tests can run
// them on a virtual clock.
class Clock
{
public:
    virtual ~Clock() {}
    virtual int64_t NowMs() const = 0;
};

// The steady clock of the system.
const Clock& SystemClock();

// Suspends the calling thread for ms milliseconds; nothing for 0 or less.
void SleepMs(int ms);

// A one-shot timeout: Start arms it, and once its time has passed it has fired until Stop.
class OneShotTimeout
{
public:
    explicit OneShotTimeout(const Clock& clock = SystemClock()) : m_clock(clock) {}
    // 0 or less counts as 1 ms, so an armed timeout always allows one attempt.
    void Start(int ms);
    void Stop() { m_armed = false; }
    bool Fired() const;
    // Milliseconds left; 0 once fired or when not armed.
    int RemainingMs() const;

private:
    const Clock& m_clock;
    int64_t m_end = 0;
    bool m_armed = false;
};

#endif
