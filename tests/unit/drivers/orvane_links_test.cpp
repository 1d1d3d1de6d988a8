// The Orvane driver against the simulated Orvane station over the real ports: a serial port on
// a pseudo-terminal and a TCP port on loopback.
#include "decoders/calibrationdata.h"
#include "decoders/netinfo_types.h"
#include "drivers/dataloggerorvane.h"
#include "fastclock.h"
#include "linksession.h"
#include "orvanestation.h"
#include "ports/comport.h"
#include "ports/socketport.h"
#include "servedlinks.h"
#include "stationserver.h"
#include "stringstreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

// The static_cast holds only for stations built on an OrvaneStation protocol, as Served does.
OrvaneModel& ModelOf(SimStation& s)
{
    return static_cast<OrvaneStation&>(s.Protocol()).Model();
}

struct Served
{
    Served() : station(std::make_unique<OrvaneStation>()), server(station)
    {
        OrvaneModel& m = ModelOf(station);
        StockSessionStation(m);
        m.nodes = {{101, 1, "Nodo1", {{"T1", "Temperatura", 0, 7, {}}, {"H1", "Humedad", -1, 0, {}}}}};
        // A 100 ms bus search keeps FindSensors quick over the real links.
        m.findTime = SimMs(100);
        // The expected terminal prompt outlives drivers, so it is reset here and every test starts
        // from the same state.
        DataloggerOrvane::ResetTerminalPrompt();
    }

    SimStation station;
    StationServer server;
};

// A technician's session of both modes, each step checked against the station; the short one
// keeps to the bulk transfers.
void RunSession(OrvaneInterface& d, StationServer& server, bool everything)
{
    OpenSession(d, std::string("\x54\x01\x20\x00", 4) + std::string(28, '\x5A'));

    StringOutStream network, dump, log;
    EXPECT_TRUE(d.RetrieveNetwork(&network));
    // For this one-node model, the network stream comes to 118 bytes.
    EXPECT_EQ(1 + 23 + 2 * 47, static_cast<int>(network.text.size()));
    EXPECT_TRUE(d.MemDump(&dump, 1));
    EXPECT_EQ(50, std::count(dump.text.begin(), dump.text.end(), '\n'));
    // Only the TCP session runs the configuration steps and the log. The pseudo-terminal session
    // keeps to the bulk transfers.
    if (everything) {
        int found = 0;
        EXPECT_TRUE(d.FindSensors(&found));
        EXPECT_EQ(1, found);
        ChannelInfo channel;
        EXPECT_TRUE(d.ConnectChannel(1, 1, 9));
        EXPECT_TRUE(d.GetChannelInfo(1, 1, &channel));
        // The channel read back must show the logical channel 9 that the connect call just set.
        EXPECT_EQ(9, channel.m_logicalChannel);
        CalibrationData cal, got;
        cal.m_x[1] = 1.0f;
        cal.m_y[1] = 50.0f;
        cal.m_numPoints = 1;
        EXPECT_TRUE(d.SetCalibration(1, 0, &cal));
        EXPECT_TRUE(d.GetCalibration(1, 0, &got));
        EXPECT_EQ(50.0f, got.m_y[1]);
        EXPECT_TRUE(d.GetLog(&log));
        EXPECT_EQ("Arranque\r\n", log.text);
    }
    CloseSession(d, server);
}

TEST(OrvaneOverLinks, PseudoTerminalThroughTheSerialPort)
{
    Served served;
    ComPort port(ServeOnPty(served.server));
    ReleasePtr<DataloggerOrvane> driver(new DataloggerOrvane(&port));
    RunSession(*driver, served.server, false);
}

TEST(OrvaneOverLinks, LoopbackTcpThroughTheSocketPort)
{
    Served served;
    std::string error;
    // Port 0 lets the server pick a free port, and the socket reads it back through Port().
    ASSERT_TRUE(served.server.ServeTcp(0, &error)) << error;
    FastClock clock(10);
    SocketPort port("127.0.0.1", served.server.Port(), clock);
    ReleasePtr<DataloggerOrvane> driver(new DataloggerOrvane(&port));
    RunSession(*driver, served.server, true);
}

TEST(OrvaneOverLinks, AnAbortFromAnotherThreadEndsAMemoryDumpOnASerialLine)
{
    Served served;
    served.station.SetBaud(57600);
    ModelOf(served.station).erasedPages = 400; // some twenty seconds of flash
    ComPort port(ServeOnPty(served.server));
    ReleasePtr<DataloggerOrvane> driver(new DataloggerOrvane(&port));
    ASSERT_EQ(0, driver->Connect());
    std::vector<int> nodes;
    ASSERT_TRUE(driver->GetNodeList(&nodes));
    // AbortAfterSent calls Abort from another thread once the server has sent 2000 bytes of the
    // dump.
    std::thread mainThread = AbortAfterSent(served.server, 2000, [&driver] { driver->Abort(); });
    const auto start = std::chrono::steady_clock::now();
    StringOutStream out;
    EXPECT_FALSE(driver->MemDump(&out, 1));
    mainThread.join();
    // The dump would take about twenty seconds. Finishing within five shows the abort ended it
    // rather than the end of the flash.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    driver->ClearAbort();
    EXPECT_TRUE(driver->GetNodeList(&nodes));
    std::string received = served.server.With([](SimStation& s) { return s.GetTranscript().bytes; });
    // Across the whole session, the station received exactly one ESC.
    EXPECT_EQ(1, std::count(received.begin(), received.end(), '\x1B'));
}

} // namespace
