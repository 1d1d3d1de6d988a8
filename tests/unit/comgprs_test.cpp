/*
 * Checks how ComGprs opens its link. It first opens the modem port to ring the station. When that
 * open returns -1, the call was not answered: the link waits 7000 on its clock, opens the TCP
 * port, and waits 1000 more only if TCP connected. A modem result of 0 or 1 closes the modem and
 * fails. FakePort counts the opens, closes and aborts each port receives, and FastClock records
 * each wait in order. The abort tests stop Open either while the modem rings, holding it on a
 * worker thread, or from the clock's sleep hook.
 */
#include "comgprs.h"
#include "fastclock.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// Counts what the GPRS link asks of a port; Open answers openResult.
class FakePort : public ComBase
{
public:
    explicit FakePort(int result) : openResult(result) {}

    int Open() override
    {
        ++opens;
        // onOpen lets a test hold Open inside the ring, as the mid-ring abort test does.
        return onOpen ? onOpen() : openResult;
    }
    int Close() override { return ++closes, 0; }
    int Status() override { return 0; }
    int Read(char*, int) override { return 0; }
    int Write(const char*, int len) override { return len; }
    int Readv(char*, int) override { return 0; }
    int Writev(const char*, int len) override { return len; }
    void Sleep(int) override {}
    void Abort() override { ++aborts; }

    int openResult;
    std::function<int()> onOpen;
    // Atomic because Abort runs on the test thread while Open runs on a worker.
    std::atomic<int> opens{0}, closes{0}, aborts{0};
};

} // namespace

TEST(ComGprs, RingOutcomes)
{
    struct Case {
        const char* name;
        bool enabled;
        int modemResult;
        int tcpResult;
        int result;
        int modemOpens, modemCloses, tcpOpens;
        std::vector<int> sleeps;
    };
    const Case cases[] = {
        {"not enabled", false, -1, 0, -1, 0, 0, 0, {}},
        {"call not answered, TCP connects", true, -1, 0, 0, 1, 0, 1, {7000, 1000}},
        {"call not answered, TCP fails", true, -1, -1, -1, 1, 0, 1, {7000}},
        {"call answered (0)", true, 0, 0, -1, 1, 1, 0, {}},
        {"call answered (1)", true, 1, 0, -1, 1, 1, 0, {}},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<FakePort> modem(new FakePort(c.modemResult));
        boost::shared_ptr<FakePort> tcp(new FakePort(c.tcpResult));
        FastClock clock(100000);
        ComGprs gprs(modem, tcp, clock);
        gprs.SetEnabled(c.enabled);
        // A disabled link returns -1 without opening either port.
        EXPECT_EQ(gprs.Open(), c.result) << c.name;
        EXPECT_EQ(modem->opens, c.modemOpens) << c.name;
        EXPECT_EQ(modem->closes, c.modemCloses) << c.name;
        EXPECT_EQ(tcp->opens, c.tcpOpens) << c.name;
        EXPECT_EQ(clock.Sleeps(), c.sleeps) << c.name;
    }
}

TEST(ComGprs, TellsItsProgressAndClosesOnlyTheTcpPort)
{
    boost::shared_ptr<FakePort> modem(new FakePort(-1));
    boost::shared_ptr<FakePort> tcp(new FakePort(0));
    FastClock clock(100000);
    ComGprs gprs(modem, tcp, clock);
    gprs.SetEnabled(true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(gprs.Open(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GPRS: enviando ring gsm\nGPRS: iniciando conexion TCP\n");
    // Close reaches only the TCP port; the modem, whose open returned -1, is not closed.
    gprs.Close();
    EXPECT_EQ(tcp->closes, 1);
    EXPECT_EQ(modem->closes, 0);
}

TEST(ComGprs, AbortDuringTheRingStopsTheLink)
{
    boost::shared_ptr<FakePort> modem(new FakePort(-1));
    boost::shared_ptr<FakePort> tcp(new FakePort(0));
    std::mutex lock;
    std::condition_variable changed;
    bool ringing = false;
    // The modem rings until it is aborted, as an unanswered dial does.
    modem->onOpen = [&] {
        std::unique_lock<std::mutex> hold(lock);
        ringing = true;
        changed.notify_all();
        // Blocks the worker until Abort reaches the modem, then reports an unanswered call.
        changed.wait(hold, [&] { return modem->aborts > 0; });
        return -1;
    };
    FastClock clock(100000);
    ComGprs gprs(modem, tcp, clock);
    gprs.SetEnabled(true);
    gprs.Abort(); // before any ring: nothing to stop
    EXPECT_EQ(modem->aborts, 0);

    int result = 0;
    std::thread worker([&] { result = gprs.Open(); });
    {
        std::unique_lock<std::mutex> hold(lock);
        // Waiting for ringing makes the following Abort land during the ring rather than before
        // it.
        changed.wait(hold, [&] { return ringing; });
    }
    gprs.Abort();
    {
        std::lock_guard<std::mutex> hold(lock);
        // The fake's Abort only counts, so the ring is woken here to recheck its predicate.
        // Without this the worker would wait forever and join would hang.
        changed.notify_all();
    }
    worker.join();
    EXPECT_EQ(result, -1);
    // Two Abort calls left the modem with one abort but TCP with two, so each Abort aborts the TCP
    // port while the modem is aborted only mid-ring.
    EXPECT_EQ(modem->aborts, 1);
    EXPECT_EQ(tcp->aborts, 2); // so that a TCP connect in progress would give up as well
    EXPECT_EQ(tcp->opens, 0);
    // An aborted ring skips the 7000 wait and the TCP open.
    EXPECT_EQ(clock.Sleeps(), std::vector<int>());
}

TEST(ComGprs, AbortDuringTheWaitAfterTheRingStopsTheLink)
{
    boost::shared_ptr<FakePort> modem(new FakePort(-1));
    boost::shared_ptr<FakePort> tcp(new FakePort(0));
    FastClock clock(100000);
    ComGprs gprs(modem, tcp, clock);
    // The user cancels while the link waits for the datalogger to come on line.
    clock.OnSleep([&gprs] { gprs.Abort(); });
    gprs.SetEnabled(true);
    EXPECT_EQ(gprs.Open(), -1);
    EXPECT_EQ(clock.Sleeps(), std::vector<int>{7000}); // the wait itself is not cut short
    EXPECT_EQ(tcp->opens, 0);
}
