/*
 * Gives the system a steady millisecond clock and builds abortable sleeps and one-shot timeouts on
 * any Clock, so a test clock drives them the same way.
 */
#include "streams/timing.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

class SteadyClock : public Clock
{
public:
    int64_t NowMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // Qualified with :: because the unqualified name would find this member itself; the free
    // function returns at once for 0 or less.
    void SleepMs(int ms) override { ::SleepMs(ms); }
};

}

Clock& SystemClock()
{
    static SteadyClock clock;
    return clock;
}

void SleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool SleepUnlessAborted(Clock& clock, int ms, AbortRequest& abort)
{
    const int64_t end = clock.NowMs() + ms;
    // The abort is looked at before every sleep, so one raised before the call ends it without
    // sleeping; ms=120 sleeps 50, 50, then 20.
    for (;;) {
        if (abort.Take())
            return false;
        const int64_t left = end - clock.NowMs();
        if (left <= 0)
            return true;
        clock.SleepMs(static_cast<int>(std::min<int64_t>(left, kAbortCheckMs)));
    }
}

void OneShotTimeout::Start(int ms)
{
    m_end = m_clock.NowMs() + (ms > 0 ? ms : 1);
    m_armed = true;
}

bool OneShotTimeout::Fired() const
{
    return m_armed && m_clock.NowMs() >= m_end;
}

int OneShotTimeout::RemainingMs() const
{
    if (!m_armed)
        return 0;
    int64_t left = m_end - m_clock.NowMs();
    return left > 0 ? static_cast<int>(left) : 0;
}
