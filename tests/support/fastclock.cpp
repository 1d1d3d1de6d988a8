/*
 * Scales elapsed real time up and requested sleeps down by the speed factor, and logs each
 * requested sleep under a lock so another thread can read the log.
 */
#include "fastclock.h"

#include <algorithm>
#include <thread>

FastClock::FastClock(int speed) : m_speed(speed), m_start(std::chrono::steady_clock::now())
{
}

int64_t FastClock::NowMs()
{
    using namespace std::chrono;
    // At speed 100, 50 ms of real time reads as 5000 ms.
    return duration_cast<microseconds>(steady_clock::now() - m_start).count() * m_speed / 1000;
}

void FastClock::SleepMs(int ms)
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_sleeps.push_back(ms);
    }
    if (m_onSleep)
        m_onSleep();
    std::this_thread::sleep_for(std::chrono::microseconds(std::max(ms, 0) * 1000LL / m_speed));
}

std::vector<int> FastClock::Sleeps() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_sleeps;
}

int FastClock::SleepCount(int ms) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<int>(std::count(m_sleeps.begin(), m_sleeps.end(), ms));
}
