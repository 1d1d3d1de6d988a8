/*
 * Checks the GPRS link's Open, which rings the modem and then connects the TCP port, with waits
 * measured in virtual time. A ring that is not answered counts as success and leads to the TCP
 * connect, while an answered call makes Open fail. Fake ports count each request and can run a
 * hook inside Open, so a test can block there or abort from within. Abort must end Open at once at
 * each stage and reach only the ports in use, and ClearAbort must reach both ports.
 */
#include "fastclock.h"
#include "ports/comgprs.h"
#include "virtualclock.h"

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
        // When a hook is set, it decides the result, letting a test block or act inside Open.
        return onOpen ? onOpen() : openResult;
    }
    // Counts the close and still answers 0.
    int Close() override { return ++closes, 0; }
    int Status() override { return 0; }
    int Read(char*, int) override { return 0; }
    int Write(const char*, int len) override { return len; }
    int Readv(char*, int) override { return 0; }
    int Writev(const char*, int len) override { return len; }
    void Sleep(int) override {}
    void Abort() override { ++aborts; }
    void ClearAbort() override { ++clears; }

    int openResult;
    std::function<int()> onOpen;
    // Atomic because a worker thread's Open and the test thread touch the counters at the same
    // time.
    std::atomic<int> opens{0}, closes{0}, aborts{0}, clears{0};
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
        int slept;
    };
    // A disabled link fails without opening anything. An answered call (0 or 1) closes the modem
    // and fails. An unanswered call waits 7000 ms in all when TCP fails, and 1000 ms more when it
    // connects.
    const Case cases[] = {
        {"not enabled", false, -1, 0, -1, 0, 0, 0, 0},
        {"call not answered, TCP connects", true, -1, 0, 0, 1, 0, 1, 8000},
        {"call not answered, TCP fails", true, -1, -1, -1, 1, 0, 1, 7000},
        {"call answered (0)", true, 0, 0, -1, 1, 1, 0, 0},
        {"call answered (1)", true, 1, 0, -1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        boost::shared_ptr<FakePort> modem(new FakePort(c.modemResult));
        boost::shared_ptr<FakePort> tcp(new FakePort(c.tcpResult));
        VirtualClock clock;
        ComGprs gprs(modem, tcp, clock);
        gprs.SetEnabled(c.enabled);
        EXPECT_EQ(gprs.Open(), c.result) << c.name;
        EXPECT_EQ(modem->opens, c.modemOpens) << c.name;
        EXPECT_EQ(modem->closes, c.modemCloses) << c.name;
        EXPECT_EQ(tcp->opens, c.tcpOpens) << c.name;
        EXPECT_EQ(clock.NowMs(), c.slept) << c.name;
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
    // Each stage prints a progress line to stdout.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "GPRS: enviando ring gsm\nGPRS: iniciando conexion TCP\n");
    // Close reaches only the TCP port; the modem was never left open after the ring.
    gprs.Close();
    EXPECT_EQ(tcp->closes, 1);
    EXPECT_EQ(modem->closes, 0);
}

TEST(ComGprs, AbortFromAnotherThreadDuringTheRingStopsTheLink)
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
        changed.wait(hold, [&] { return modem->aborts > 0; });
        return -1;
    };
    FastClock clock(100000);
    ComGprs gprs(modem, tcp, clock);
    gprs.SetEnabled(true);

    int result = 0;
    std::thread worker([&] { result = gprs.Open(); });
    {
        std::unique_lock<std::mutex> hold(lock);
        // Abort is only sent once the worker is known to be ringing.
        changed.wait(hold, [&] { return ringing; });
    }
    gprs.Abort();
    {
        // Notifying under the lock means the hook is either already waiting or will find the abort
        // when it checks, so the wakeup cannot be lost.
        std::lock_guard<std::mutex> hold(lock);
        changed.notify_all();
    }
    worker.join();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(modem->aborts, 1);
    EXPECT_EQ(tcp->aborts, 0); // not in use: nothing of the abort stays behind in it
    EXPECT_EQ(tcp->opens, 0);
    // After an abort during the ring, Open returns without starting any sleep.
    EXPECT_EQ(clock.Sleeps(), std::vector<int>()); // the wait after the ring is not begun
}

namespace {

// Virtual time that lets a test act in the middle of a wait.
class HookedClock : public VirtualClock
{
public:
    void SleepMs(int ms) override
    {
        // The base clock advances first, so the hook sees the time at the end of this sleep.
        VirtualClock::SleepMs(ms);
        if (onSleep)
            onSleep(NowMs());
    }
    std::function<void(int64_t now)> onSleep;
};

} // namespace

TEST(ComGprs, AbortEndsTheOpenAtOnceWhereverItComes)
{
    enum When { BeforeOpen, DuringRing, DuringWaitAfterRing, DuringTcpConnect, DuringWaitAfterConnect };
    struct Case { const char* name; When when; int modemOpens; int tcpOpens; int tcpCloses; };
    const Case cases[] = {
        // Asked before the link started (the connecting dialog cancelled at once): nobody is rung.
        {"before Open", BeforeOpen, 0, 0, 0},
        {"during the ring", DuringRing, 1, 0, 0},
        {"3 s into the wait after the ring", DuringWaitAfterRing, 1, 0, 0},
        {"during the TCP connect", DuringTcpConnect, 1, 1, 1},
        {"during the wait after the connect", DuringWaitAfterConnect, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boost::shared_ptr<FakePort> modem(new FakePort(-1));
        boost::shared_ptr<FakePort> tcp(new FakePort(0));
        HookedClock clock;
        ComGprs gprs(modem, tcp, clock);
        gprs.SetEnabled(true);
        int64_t abortedAt = -1;
        // Fires only once and records the virtual time, so the test can measure how long Open kept
        // running afterwards.
        auto abort = [&] {
            if (abortedAt < 0) {
                abortedAt = clock.NowMs();
                gprs.Abort();
            }
        };
        if (c.when == BeforeOpen)
            abort();
        if (c.when == DuringRing)
            modem->onOpen = [&] { return abort(), -1; };
        if (c.when == DuringTcpConnect)
            tcp->onOpen = [&] { return abort(), 0; };
        clock.onSleep = [&](int64_t now) {
            // The wait after the ring is cut at its first sleep ending at 3000 ms or later, and
            // the wait after the connect at its first sleep once TCP has opened.
            if ((c.when == DuringWaitAfterRing && now >= 3000) || (c.when == DuringWaitAfterConnect && tcp->opens > 0))
                abort();
        };
        testing::internal::CaptureStdout();
        EXPECT_EQ(gprs.Open(), -1);
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_GE(abortedAt, 0);
        // At most 50 ms of virtual time may pass between the abort and the end of Open.
        EXPECT_LE(clock.NowMs() - abortedAt, 50) << "waited on after the abort";
        EXPECT_EQ(modem->opens, c.modemOpens);
        EXPECT_EQ(tcp->opens, c.tcpOpens);
        EXPECT_EQ(tcp->closes, c.tcpCloses);
        EXPECT_EQ(out.empty(), c.when == BeforeOpen);
        // Relies on the enum's order: only aborts from the TCP connect onwards reach the TCP port.
        EXPECT_EQ(tcp->aborts > 0, c.when >= DuringTcpConnect);
    }
}

// An abort of a request on the running link that no wait took is forgotten with ClearAbort,
// in both inner ports too: the next Open rings and connects.
TEST(ComGprs, AnAbortClearedAfterItsRequestDoesNotFailTheNextOpen)
{
    // After a successful Open, an abort cleared with ClearAbort must not fail the next ring and
    // connect.
    boost::shared_ptr<FakePort> modem(new FakePort(-1));
    boost::shared_ptr<FakePort> tcp(new FakePort(0));
    VirtualClock clock;
    ComGprs gprs(modem, tcp, clock);
    gprs.SetEnabled(true);
    ASSERT_EQ(gprs.Open(), 0);
    gprs.Abort();
    gprs.ClearAbort();
    EXPECT_EQ(modem->clears, 1);
    EXPECT_EQ(tcp->clears, 1);
    gprs.Close();
    EXPECT_EQ(gprs.Open(), 0);
    // The second Open rings the modem again, not only the TCP port.
    EXPECT_EQ(modem->opens, 2);
}
