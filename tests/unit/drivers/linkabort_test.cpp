// An abort belongs to the request it was made for: once the driver has given up because of it,
// nothing of it stays behind in the port to fail the next command or the next connection. Both
// families over the real ports, as the connection manager drives them (ClearAbort before each
// request that was not aborted).
#include "drivers/dataloggerorvane.h"
#include "drivers/dataloggerselvio.h"
#include "linksession.h"
#include "orvanestation.h"
#include "ptypair.h"
#include "ptyresponder.h"
#include "selviostation.h"
#include "servedlinks.h"
#include "stringstreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A connection given up by the user while the driver waits for the station's prompt, then the
// next one; and an abort while the link stands idle, then the next command and connection.
template <class Station, class Driver> void AbortsLeaveNothingBehind(bool tcp)
{
    SimStation station(std::make_unique<Station>());
    StockSessionStation(static_cast<Station&>(station.Protocol()).Model());
    station.Faults().latency = SimMs(400);
    StationServer server(station);
    ServedPort port = PortToServer(server, tcp);
    ASSERT_TRUE(port);
    ReleasePtr<Driver> driver(new Driver(port.get()));

    std::thread user([&driver] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        driver->Abort();
    });
    EXPECT_EQ(1, driver->Connect());
    user.join();

    server.With([](SimStation& s) { s.Faults().latency = 0; });
    driver->ClearAbort();
    ASSERT_EQ(0, driver->Connect());
    driver->Abort();
    driver->ClearAbort();
    int count = 0;
    EXPECT_TRUE(driver->GetNumInputs(&count));
    EXPECT_EQ(2, count);
    EXPECT_EQ(1, driver->Disconnect());

    driver->ClearAbort();
    ASSERT_EQ(0, driver->Connect());
    EXPECT_TRUE(driver->GetNumInputs(&count));
    EXPECT_EQ(1, driver->Disconnect());
}

TEST(LinkAbort, SelvioOverTcpKeepsNoAbortForTheNextRequest)
{
    AbortsLeaveNothingBehind<SelvioStation, DataloggerSelvio>(true);
}

TEST(LinkAbort, OrvaneOverTcpKeepsNoAbortForTheNextRequest)
{
    AbortsLeaveNothingBehind<OrvaneStation, DataloggerOrvane>(true);
}

TEST(LinkAbort, SelvioOverAPseudoTerminalKeepsNoAbortForTheNextRequest)
{
    AbortsLeaveNothingBehind<SelvioStation, DataloggerSelvio>(false);
}

TEST(LinkAbort, OrvaneOverAPseudoTerminalKeepsNoAbortForTheNextRequest)
{
    AbortsLeaveNothingBehind<OrvaneStation, DataloggerOrvane>(false);
}

// A station on a serial line with XON/XOFF that answers the connection, then holds the line with
// XOFF (right away, or once asked for its records, as a station busy sending might): every write
// of the driver waits for room that never comes, until the user aborts.
template <class Driver> void AbortEndsWritesTheStationHoldsBack(bool holdAtRetrieve)
{
    PtyPair pty;
    SerialSettings settings(pty.SlaveName(), SERIAL_FLOW_XONXOFF);
    settings.m_timeout = 5000;
    ComPort port(settings);
    ReleasePtr<Driver> driver(new Driver(&port));
    // A prompt for every line end: enough for either family to take the line as in step.
    PtyResponder station(pty, [holdAtRetrieve](const std::string& in) {
        if (holdAtRetrieve && in.find("RETRIEVE") != std::string::npos)
            return std::string("\x13");
        return std::string(static_cast<size_t>(std::count(in.begin(), in.end(), '\r')), '*');
    });
    ASSERT_EQ(0, driver->Connect());
    if (!holdAtRetrieve)
        pty.WriteMaster("\x13");
    const auto start = std::chrono::steady_clock::now();
    std::thread user([&driver] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        driver->Abort();
    });
    int count = 0;
    CountingOutStream records;
    EXPECT_FALSE(holdAtRetrieve ? driver->RetrieveData(&records, true, 1) : driver->GetNumInputs(&count));
    user.join();
    // Far below the port's own 5 s limit, which is what a write that ignores the abort waits.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    station.Stop();
    port.Close();
}

TEST(LinkAbort, SelvioAbortEndsWritesTheStationHoldsBack)
{
    for (bool holdAtRetrieve : {false, true}) {
        SCOPED_TRACE(holdAtRetrieve ? "retrieval" : "command");
        AbortEndsWritesTheStationHoldsBack<DataloggerSelvio>(holdAtRetrieve);
    }
}

TEST(LinkAbort, OrvaneAbortEndsWritesTheStationHoldsBack)
{
    for (bool holdAtRetrieve : {false, true}) {
        SCOPED_TRACE(holdAtRetrieve ? "retrieval" : "command");
        AbortEndsWritesTheStationHoldsBack<DataloggerOrvane>(holdAtRetrieve);
    }
}

} // namespace
