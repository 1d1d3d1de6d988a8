// An abort belongs to the request it was made for: once the driver has given up because of it,
// nothing of it stays behind in the port to fail the next command or the next connection. Both
// families over the real ports, as the connection manager drives them (ClearAbort before each
// request that was not aborted).
#include "dataloggerorvane.h"
#include "dataloggerselvio.h"
#include "linksession.h"
#include "orvanestation.h"
#include "selviostation.h"
#include "servedlinks.h"

#include <gtest/gtest.h>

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

    station.Faults().latency = 0;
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

} // namespace
