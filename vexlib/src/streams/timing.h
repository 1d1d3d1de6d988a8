#ifndef VEXLIB_TIMING_H
#define VEXLIB_TIMING_H

#include <atomic>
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

// An abort asked for from another thread. It stays raised until the wait it ends takes it: an
// abort that comes just before an operation starts is not lost, and one abort ends one wait.
class AbortRequest
{
public:
    // True when one already stood.
    bool Raise() { return m_raised.exchange(true); }
    bool Raised() const { return m_raised; }
    // True once for each Raise: the wait that gives up because of it.
    bool Take() { return m_raised.exchange(false); }

private:
    std::atomic<bool> m_raised{false};
};

// Longest stretch a wait goes without looking at its abort.
const int kAbortCheckMs = 50;

// Sleeps ms on clock, looking at abort every kAbortCheckMs; false, with the abort taken, when it
// came first.
bool SleepUnlessAborted(Clock& clock, int ms, AbortRequest& abort);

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
