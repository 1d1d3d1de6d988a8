// The Selvio driver against the simulated station over the real ports: a serial port on a
// pseudo-terminal and a TCP port on loopback.
#include "drivers/dataloggerselvio.h"
#include "fastclock.h"
#include "linksession.h"
#include "ports/comport.h"
#include "ports/socketport.h"
#include "selviostation.h"
#include "servedlinks.h"
#include "stationserver.h"
#include "stringstreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

SelvioModel& ModelOf(SimStation& s)
{
    // The cast holds only for a station whose protocol is a SelvioStation, as in Served.
    return static_cast<SelvioStation&>(s.Protocol()).Model();
}

struct Served
{
    // The station member is declared before the server, so it is fully built before the server is
    // given it. Its model is stocked, then given a stored program and the program size it accepts.
    Served() : station(std::make_unique<SelvioStation>()), server(station)
    {
        SelvioModel& m = ModelOf(station);
        StockSessionStation(m);
        m.program = std::string(200, '\x5A');
        m.programSize = 64;
    }
    SimStation station;
    StationServer server;
};

// The operations a technician runs in a session, each checked against the station.
void RunSession(DataloggerInterface& d, StationServer& server, bool everything)
{
    // The 64-byte image matches the programSize of 64 set in Served.
    OpenSession(d, std::string(64, '\x11'));
    if (everything) {
        std::vector<float> values;
        std::vector<std::string> names, units;
        EXPECT_TRUE(d.GetInputValues(&values));
        EXPECT_EQ((std::vector<float>{12.5f, NO_INPUT_VALUE}), values);
        EXPECT_TRUE(d.GetInputNames(&names));
        EXPECT_TRUE(d.GetInputUnits(&units));
        EXPECT_EQ((std::vector<std::string>{"C", "W/m2"}), units);
        float value = 0;
        std::string name, unit;
        int count = 0;
        EXPECT_TRUE(d.GetInputValue(1, &value) && d.GetInputName(2, &name) && d.GetInputUnit(2, &unit) &&
                    d.GetNumInputs(&count));
        EXPECT_EQ(12.5f, value);
        EXPECT_EQ("Rad", name);
        EXPECT_EQ(2, count);
        int state = -1;
        EXPECT_TRUE(d.GetProgramStatus(&state));
        EXPECT_EQ(1, state);
        unsigned cursor = 0, store = 0;
        // After setting the new-data cursor to 45, both cursor reads return 45.
        EXPECT_TRUE(d.SetNewDataCursor(45));
        EXPECT_TRUE(d.GetNewDataCursor(&cursor) && d.GetStoreCursor(&store));
        EXPECT_EQ(45u, cursor);
        EXPECT_EQ(45u, store);
        StringOutStream all;
        EXPECT_TRUE(d.ExecuteCommand("RETRIEVE ALL", &all));
        // Every line of the RETRIEVE ALL output is counted, minus the echoed command line and the
        // header line, leaving 50 record lines.
        EXPECT_EQ(50, std::count(all.text.begin(), all.text.end(), '\n') - 2); // after the echo and the header
        EXPECT_TRUE(d.Reset());
        EXPECT_TRUE(d.Erase());
        // The model is read through the server while the station is being served, and Erase must
        // have emptied its records.
        EXPECT_TRUE(server.With([](SimStation& s) { return ModelOf(s).records.empty(); }));
    }
    CloseSession(d, server);
}

TEST(SelvioOverLinks, PseudoTerminalThroughTheSerialPort)
{
    Served served;
    ComPort port(ServeOnPty(served.server));
    DataloggerSelvio* driver = new DataloggerSelvio(&port);
    // Over the pseudo-terminal only the session's opening and closing run.
    RunSession(*driver, served.server, false);
    driver->Release();
}

TEST(SelvioOverLinks, LoopbackTcpThroughTheSocketPort)
{
    Served served;
    std::string error;
    // Asked to serve on port 0, the server reports the port it used through Port(), which the
    // socket port then connects to.
    ASSERT_TRUE(served.server.ServeTcp(0, &error)) << error;
    FastClock clock(10);
    SocketPort port("127.0.0.1", served.server.Port(), clock);
    // Drivers in these tests are ended with Release rather than delete.
    DataloggerSelvio* driver = new DataloggerSelvio(&port);
    RunSession(*driver, served.server, true);
    driver->Release();
}

TEST(SelvioOverLinks, AnAbortFromAnotherThreadEndsARetrievalOnASerialLine)
{
    Served served;
    served.station.SetBaud(57600);
    ModelOf(served.station).records.clear();
    // 2000 generated records at 57600 baud make a retrieval long enough to be aborted from the
    // other thread partway.
    AddGeneratedRecords(&ModelOf(served.station), 2000, 600, {2024, 3, 1, 0, 0, 0});
    ComPort port(ServeOnPty(served.server));
    DataloggerSelvio* driver = new DataloggerSelvio(&port);
    ASSERT_EQ(0, driver->Connect());
    std::thread mainThread = AbortAfterSent(served.server, 2000, [driver] { driver->Abort(); });
    StringOutStream out;
    // The thread is joined only after the retrieval returns. The count below removes the header
    // line from the lines received before the abort.
    EXPECT_FALSE(driver->RetrieveData(&out, true, 1)); // aborted, the records so far kept
    mainThread.join();
    long records = std::count(out.text.begin(), out.text.end(), '\n') - 1;
    EXPECT_GT(records, 50);
    EXPECT_LT(records, 1000);
    std::string received = served.server.With([](SimStation& s) { return s.GetTranscript().bytes; });
    // An ESC byte must have reached the station, so the abort was sent over the serial line.
    EXPECT_NE(std::string::npos, received.find('\x1B'));
    driver->Release();
}

} // namespace
