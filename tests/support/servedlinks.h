#ifndef TESTS_SERVEDLINKS_H
#define TESTS_SERVEDLINKS_H

#include "cominterface.h"
#include "stationserver.h"

#include <chrono>
#include <functional>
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

// Plays the main thread: runs `abort` once the station has sent `bytes` more than it has now.
// Join the thread before looking at the outcome.
inline std::thread AbortAfterSent(StationServer& server, int64_t bytes, std::function<void()> abort)
{
    auto sent = [&server] { return server.With([](SimStation& s) { return s.Sent(); }); };
    const int64_t until = sent() + bytes;
    return std::thread([sent, until, abort] {
        while (sent() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        abort();
    });
}

#endif
