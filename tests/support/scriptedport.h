#ifndef TESTS_SCRIPTEDPORT_H
#define TESTS_SCRIPTEDPORT_H

#include "ports/cominterface.h"
#include "ports/linestate.h"

#include <functional>
#include <string>
#include <vector>

class VirtualClock;

// An in-memory port for one thread: reads deliver the bytes the test (or a simulated peer)
// queued, writes are recorded. A Readv that runs short and a Sleep spend their time on the
// virtual clock when there is one, and no time otherwise.
class ScriptedPort : public ComBase, public LineStateSource
{
public:
    explicit ScriptedPort(VirtualClock* clock = nullptr, int timeoutMs = 2500);

    // Bytes the far end sends.
    void Deliver(const std::string& bytes);
    // Everything written, in order.
    const std::string& Written() const { return m_written; }
    // "open", "close", "write:<bytes>" and "sleep:<ms>", in the order they happened.
    const std::vector<std::string>& Events() const { return m_events; }
    void ClearEvents() { m_events.clear(); }
    bool IsOpen() const { return m_open; }

    // What Open returns; below 0 leaves the port closed.
    int openResult = 0;
    // The far end hearing each write.
    std::function<void(const std::string&)> onWrite;
    // Called when a Readv runs short, before it times out; it may Deliver more.
    std::function<void()> onIdle;
    // The modem lines; unset, they cannot be read (like a pseudo-terminal).
    std::function<bool(unsigned*)> lineState;

    int Open() override;
    int Close() override;
    int Status() override { return 0; }
    int Read(char* buf, int len) override;
    int Write(const char* buf, int len) override;
    int Readv(char* buf, int len) override;
    int Writev(const char* buf, int len) override;
    void Sleep(int ms) override;
    bool GetLineState(unsigned* state) override;

private:
    int Take(char* buf, int len);
    int Put(const char* buf, int len);

    VirtualClock* m_clock;
    int m_timeout;
    std::string m_pending;
    std::string m_written;
    std::vector<std::string> m_events;
    bool m_open = false;
};

#endif
