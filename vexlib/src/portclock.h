#ifndef VEXLIB_PORTCLOCK_H
#define VEXLIB_PORTCLOCK_H

// The time source of the network ports' fixed waits. The program uses System(); tests pass a
// faster clock so that the same waits run in a fraction of the time.
class PortClock
{
public:
    virtual ~PortClock() {}
    // Monotonic milliseconds from an arbitrary origin.
    virtual long long NowMs() = 0;
    virtual void SleepMs(int ms) = 0;

    static PortClock& System();
};

#endif
