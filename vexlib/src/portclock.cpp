/*
 * Supplies the program's clock: one SystemClock, built on the first call, reads the monotonic
 * steady clock and sleeps the calling thread.
 */
#include "portclock.h"

#include <chrono>
#include <thread>

namespace {

class SystemClock : public PortClock
{
public:
    long long NowMs() override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    void SleepMs(int ms) override
    {
        // A zero or negative wait returns at once.
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
};

} // namespace

PortClock& PortClock::System()
{
    static SystemClock clock;
    return clock;
}
