#ifndef TESTS_VIRTUALCLOCK_H
#define TESTS_VIRTUALCLOCK_H

#include "streams/timing.h"

#include <atomic>

// Time that passes only when a test (or a fixture standing for a wait) advances it.
class VirtualClock : public Clock
{
public:
    int64_t NowMs() override { return m_now; }
    // A sleep on this clock is time passing.
    void SleepMs(int ms) override { m_now += ms > 0 ? ms : 0; }
    void Advance(int ms) { m_now += ms; }

private:
    std::atomic<int64_t> m_now{0};
};

#endif
