#ifndef SIM_STATIONSERVER_H
#define SIM_STATIONSERVER_H

#include "simstation.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class PtyPair;

// Serves a simulated station in real time on a thread of its own: over a pseudo-terminal (the
// program opens SlaveName() as its serial device) or over TCP on 127.0.0.1, one client at a
// time. The station's output is paced by its baud rate, if it has one.
class StationServer
{
public:
    explicit StationServer(SimStation& station);
    ~StationServer();
    StationServer(const StationServer&) = delete;
    StationServer& operator=(const StationServer&) = delete;

    // Each starts serving; false with a message when the link cannot be set up.
    bool ServePty(std::string* error);
    // Port 0 picks a free port; Port() tells which.
    bool ServeTcp(int port, std::string* error);
    void Stop();

    const std::string& SlaveName() const { return m_slaveName; }
    int Port() const { return m_port; }
    // Runs f on the station while the server keeps off it.
    template <class F> auto With(F f)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return f(m_station);
    }

private:
    void Run();
    // Moves bytes both ways until the peer goes, the link drops or Stop.
    void Pump(int fd);
    SimTime Now() const;

    SimStation& m_station;
    std::mutex m_lock;
    std::unique_ptr<PtyPair> m_pty;
    int m_listener = -1;
    int m_port = 0;
    std::string m_slaveName;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    int64_t m_start = 0;
};

#endif
