#ifndef TESTS_PTYRESPONDER_H
#define TESTS_PTYRESPONDER_H

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class PtyPair;

// Plays a far end on a pseudo-terminal's master from a thread of its own: each chunk the program
// writes goes to answer, and what answer returns is written back. answer runs on that thread
// only; look at the peer it drives after Stop.
class PtyResponder
{
public:
    PtyResponder(PtyPair& pty, std::function<std::string(const std::string&)> answer);
    ~PtyResponder() { Stop(); }
    PtyResponder(const PtyResponder&) = delete;
    PtyResponder& operator=(const PtyResponder&) = delete;
    void Stop();

private:
    void Run();

    PtyPair& m_pty;
    std::function<std::string(const std::string&)> m_answer;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

#endif
