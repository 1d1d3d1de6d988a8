#ifndef VEXLIB_TIMING_H
#define VEXLIB_TIMING_H

#include <cstdint>

// Monotonic milliseconds and sleeps. The long fixed waits of the links take one, so that tests
// can run them on a virtual or faster clock without changing the waits.
class Clock
{
public:
    virtual ~Clock() {}
    virtual int64_t NowMs() = 0;
    virtual void SleepMs(int ms) = 0;
};

// The steady clock of the system; its sleeps are real.
Clock& SystemClock();

// Suspends the calling thread for ms milliseconds; nothing for 0 or less.
void SleepMs(int ms);

// A one-shot timeout: Start arms it, and once its time has passed it has fired until Stop.
class OneShotTimeout
{
public:
    explicit OneShotTimeout(Clock& clock = SystemClock()) : m_clock(clock) {}
    // 0 or less counts as 1 ms, so an armed timeout always allows one attempt.
    void Start(int ms);
    void Stop() { m_armed = false; }
    bool Fired() const;
    // Milliseconds left; 0 once fired or when not armed.
    int RemainingMs() const;

private:
    Clock& m_clock;
    int64_t m_end = 0;
    bool m_armed = false;
};

#endif
