#ifndef TESTS_FASTCLOCK_H
#define TESTS_FASTCLOCK_H

#include "streams/timing.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

// A clock that runs `speed` times faster than real time, so that a port's fixed waits keep their
// values and still pass quickly. Records every sleep asked of it.
class FastClock : public Clock
{
public:
    explicit FastClock(int speed = 100);

    int64_t NowMs() override;
    void SleepMs(int ms) override;

    // Runs on every sleep, on the sleeping thread: a way to act in the middle of a port's wait.
    void OnSleep(std::function<void()> action) { m_onSleep = action; }

    std::vector<int> Sleeps() const;
    int SleepCount(int ms) const;

private:
    const int m_speed;
    const std::chrono::steady_clock::time_point m_start;
    mutable std::mutex m_lock;
    std::vector<int> m_sleeps;
    std::function<void()> m_onSleep;
};

#endif
