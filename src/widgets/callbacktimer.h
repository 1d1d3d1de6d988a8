#ifndef TARVELA_CALLBACKTIMER_H
#define TARVELA_CALLBACKTIMER_H

#include <functional>
#include <utility>
#include <wx/timer.h>

// A timer that runs a function on the main thread at each tick.
class CallbackTimer : public wxTimer
{
public:
    explicit CallbackTimer(std::function<void()> tick) : m_tick(std::move(tick)) {}
    void Notify() override { m_tick(); }

private:
    std::function<void()> m_tick;
};

#endif
