#ifndef TESTS_SERVEDLINKS_H
#define TESTS_SERVEDLINKS_H

#include "ports/cominterface.h"
#include "ports/comport.h"
#include "ports/socketport.h"
#include "stationserver.h"

#include <chrono>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <thread>

// Serves the station on a pseudo-terminal; the settings of a serial port to it (1 s timeout).
inline SerialSettings ServeOnPty(StationServer& server)
{
    std::string error;
    EXPECT_TRUE(server.ServePty(&error)) << error;
    SerialSettings settings(server.SlaveName(), 0);
    settings.m_timeout = 1000;
    return settings;
}

using ServedPort = std::unique_ptr<ComInterface, void (*)(ComInterface*)>;

// A port to the station, served over loopback TCP or a pseudo-terminal.
inline ServedPort PortToServer(StationServer& server, bool tcp)
{
    ServedPort port(nullptr, [](ComInterface* p) { delete p; });
    if (tcp) {
        std::string error;
        EXPECT_TRUE(server.ServeTcp(0, &error)) << error;
        port.reset(new SocketPort("127.0.0.1", server.Port()));
    } else {
        port.reset(new ComPort(ServeOnPty(server)));
    }
    return port;
}

// Plays the main thread: runs `abort` once the station has sent `bytes` more than it has now, or
// after 10 s at the latest, so that a transfer that stalled early fails its test instead of
// hanging it. Join the thread before looking at the outcome.
inline std::thread AbortAfterSent(StationServer& server, int64_t bytes, std::function<void()> abort)
{
    auto sent = [&server] { return server.With([](SimStation& s) { return s.Sent(); }); };
    const int64_t until = sent() + bytes;
    return std::thread([sent, until, abort] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (sent() < until && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        abort();
    });
}

#endif
