#ifndef TESTS_SUPPORT_RESPONSESINK_H
#define TESTS_SUPPORT_RESPONSESINK_H

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <wx/event.h>

// Starts the toolkit once for a console test (no display needed) and turns every toolkit
// assertion into a test failure.
void InitConsoleToolkit();

// A response as text: the type's name, then the values or the payload, e.g.
// "INPUT_VALUE 21.5", "INPUT_NAMES [T|HR]", "NODE_INFO {5,105,2,4,5,Norte}".
std::string DescribeResponse(const wxEvent& event);

// The events handed to it, kept in order of arrival. Events may be queued from any thread; the
// test thread handles them (as the main loop would) in WaitFor and WaitForIdle.
class RecordingSink : public wxEvtHandler
{
public:
    // Handles queued events until count responses other than IDLE have been handled; false if
    // they have not come within 10 s.
    bool WaitFor(size_t count);
    // Handles queued events until an IDLE has been handled.
    bool WaitForIdle();
    // Handles whatever has been queued so far, without waiting.
    void Drain();

    // The responses handled so far, IDLE left out, as DescribeResponse gives them.
    std::vector<std::string> Texts() const;
    size_t Count() const { return m_events.size(); }
    size_t IdleCount() const { return m_idle; }

    void QueueEvent(wxEvent* event) override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    bool HandleNext(std::chrono::milliseconds wait = std::chrono::seconds(10));

    std::mutex m_mutex;
    std::condition_variable m_queuedMore;
    size_t m_queued = 0;
    size_t m_handled = 0;

    std::vector<std::unique_ptr<wxEvent>> m_events;
    size_t m_idle = 0;
};

#endif
