#ifndef TESTS_LOOPBACKSERVER_H
#define TESTS_LOOPBACKSERVER_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A TCP server on 127.0.0.1 or ::1 (an ephemeral port) that plays a scripted conversation with one
// client on its own thread: queue the steps, Start(), and Finish() tells what went wrong.
// Every wait of the script gives up after a few seconds, so a broken client fails, never hangs.
class LoopbackServer
{
public:
    // A receiveBuffer above 0 shrinks the server's socket buffer, so a writer soon meets a full one.
    // Throws std::runtime_error when the machine has no such loopback (no IPv6, say).
    explicit LoopbackServer(int receiveBuffer = 0, bool ipv6 = false);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return m_port; }

    LoopbackServer& Accept();
    // Reads exactly these bytes; anything else fails the script.
    LoopbackServer& Expect(const std::string& bytes);
    LoopbackServer& Send(const std::string& bytes);
    // Reads nothing until the test calls Resume().
    LoopbackServer& Hold();
    // Reads total bytes in pieces of at most chunk, pausing pauseMs after each; see Received().
    LoopbackServer& ReadSlowly(size_t total, size_t chunk, int pauseMs);
    // Closes the client's connection in order (FIN).
    LoopbackServer& Close();

    void Start();
    void Resume();
    // Waits for the script to end: empty when it ran as written, else what went wrong.
    std::string Finish();
    // Every byte the script read (valid after Finish).
    const std::string& Received() const { return m_received; }

private:
    typedef std::function<std::string()> Step; // empty text: done as written
    LoopbackServer& Then(Step step);
    std::string ReadSome(size_t most);

    int m_listener = -1;
    int m_client = -1;
    int m_port = 0;
    std::vector<Step> m_steps;
    std::string m_received;
    std::string m_failure;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_resumed;
    bool m_resume = false;
};

// A loopback port where nothing listens: a connection to it is refused.
int UnusedLoopbackPort();

// A loopback listener whose accept queue is full: a connection to it neither succeeds nor is
// refused, like a host that does not answer.
class SilentListener
{
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;

    int Port() const { return m_port; }

private:
    int m_listener = -1;
    int m_filler = -1;
    int m_port = 0;
};

#endif
