/*
 * Checks a socket port against loopback servers that run a chained script (accept, expect bytes,
 * send, close, hold, read slowly) and against silent listeners. A separate clock is handed to each
 * port, so the test can read elapsed time with NowMs and count the sleeps the port made. Each test
 * opens a port and drives it with Read, Readv, Write, Writev, Open or Abort, then expects the
 * server's Finish to return an empty string. The timing checks rest on the 3000 ms limit and 100
 * ms polls the assertions spell out. A resolver can be set before Open to stand for name lookups
 * that fail or never answer.
 */
#include "fastclock.h"
#include "loopbackserver.h"
#include "socketport.h"

#include <gtest/gtest.h>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <time.h>

namespace {

// Shrinks the buffer to the count Readv returns, so the string holds only the bytes that came; a 0
// from a silent link gives an empty string.
std::string ReadvText(SocketPort& port, int len)
{
    std::string buf(static_cast<size_t>(len), '\0');
    buf.resize(static_cast<size_t>(port.Readv(&buf[0], len)));
    return buf;
}

// Unlike ReadvText, a negative Read result, as after a peer close, becomes an empty string instead
// of being used as a size.
std::string ReadText(SocketPort& port, int len)
{
    std::string buf(static_cast<size_t>(len), '\0');
    const int n = port.Read(&buf[0], len);
    buf.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return buf;
}

class SocketPortTest : public ::testing::Test
{
protected:
    FastClock clock; // the port's 3000 ms limits pass in about 30 ms
};

} // namespace

TEST_F(SocketPortTest, ConnectsAndExchangesBytes)
{
    LoopbackServer server;
    // The script runs in the chained order: accept, wait for "hello", then answer "world"; Start
    // is called before the port opens.
    server.Accept().Expect("hello").Send("world").Start();
    SocketSettings settings;
    settings.m_host = "localhost";
    settings.m_port = server.Port();
    SocketPort port(settings, clock);
    ASSERT_EQ(port.Open(), 0);
    EXPECT_EQ(port.Writev("hello", 5), 5);
    EXPECT_EQ(ReadvText(port, 5), "world");
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(port.Close(), 0);
}

TEST_F(SocketPortTest, OpenFailsWithinTheConnectLimit)
{
    SilentListener silent;
    LoopbackServer listening; // what a port number cut to 16 bits would reach
    struct Case { const char* name; std::string host; int port; bool waits; };
    // Every case but the silent listener must fail without waiting. The listener port plus 65536
    // checks that such a number is refused, not wrapped onto the live listener.
    const Case cases[] = {
        {"refused", "127.0.0.1", UnusedLoopbackPort(), false},
        {"port 0", "127.0.0.1", 0, false},
        {"port 70000", "127.0.0.1", 70000, false},
        {"port 65536 above a listener", "127.0.0.1", listening.Port() + 65536, false},
        {"negative port", "127.0.0.1", -1, false},
        {"empty host", "", 23, false},
        {"host that does not answer", "127.0.0.1", silent.Port(), true},
    };
    for (const Case& c : cases) {
        // A fresh clock per case keeps the sleep counts and elapsed time to that case alone.
        FastClock caseClock;
        SocketPort port(c.host, c.port, caseClock);
        const long long start = caseClock.NowMs();
        EXPECT_EQ(port.Open(), -1) << c.name;
        const long long waitedMs = caseClock.NowMs() - start;
        // SleepCount(100) counts the 100 ms sleeps; matching it with the total number of sleeps
        // shows that each sleep Open made was one 100 ms poll.
        const int polls = caseClock.SleepCount(100);
        EXPECT_EQ(static_cast<int>(caseClock.Sleeps().size()), polls) << c.name;
        // 30 polls of 100 ms make the 3000 ms limit.
        EXPECT_LE(polls, 30) << c.name;
        // Only the silent listener leaves a connect pending, so only it must run out the full
        // limit.
        if (c.waits) {
            EXPECT_GT(polls, 0) << c.name;
            EXPECT_GE(waitedMs, 3000) << c.name;
        } else
            EXPECT_LE(polls, 1) << c.name << ": should fail at once";
    }
}

TEST_F(SocketPortTest, BytesBeyondTheCallersBufferAreKeptInOrder)
{
    LoopbackServer server;
    // Ten bytes come before anything is expected, more than the first four-byte Readv asks for.
    // The rest, "456" then "789", must come from the port's own store, ahead of "abc", which is
    // sent only once "go" arrives.
    server.Accept().Send("0123456789").Expect("go").Send("abc").Start();
    SocketPort port("127.0.0.1", server.Port(), clock);
    ASSERT_EQ(port.Open(), 0);
    EXPECT_EQ(ReadvText(port, 4), "0123");
    EXPECT_EQ(ReadText(port, 3), "456");
    EXPECT_EQ(port.Write("go", 2), 2);
    EXPECT_EQ(ReadvText(port, 6), "789abc");
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(SocketPortTest, PeerCloseIsAReadErrorOnceNothingIsLeft)
{
    LoopbackServer server;
    server.Accept().Send("bye").Close().Start();
    SocketPort port("127.0.0.1", server.Port(), clock);
    ASSERT_EQ(port.Open(), 0);
    EXPECT_EQ(server.Finish(), "");
    const long long start = clock.NowMs();
    // Readv stops at the close instead of waiting out its limit.
    EXPECT_EQ(ReadvText(port, 10), "bye");
    EXPECT_LT(clock.NowMs() - start, 3000);
    // With the stored bytes used up, Read reports the close as -1 and Readv returns 0; Write need
    // only return 0 or more.
    char c;
    EXPECT_EQ(port.Read(&c, 1), -1);
    EXPECT_EQ(port.Readv(&c, 1), 0);
    EXPECT_GE(port.Write("x", 1), 0);
}

TEST_F(SocketPortTest, ReadvOnASilentLinkWaitsItsLimitWithoutSpinning)
{
    LoopbackServer server;
    server.Accept().Hold().Start();
    FastClock slower(10); // 3000 ms in 300 ms: long enough to tell waiting from spinning
    SocketPort port("127.0.0.1", server.Port(), slower);
    ASSERT_EQ(port.Open(), 0);
    // Thread CPU time is measured around Readv, since a busy poll would burn processor time for
    // about as long as the wait.
    timespec cpu0, cpu1;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    const long long start = slower.NowMs();
    char buf[4];
    EXPECT_EQ(port.Readv(buf, 4), 0);
    const long long waitedMs = slower.NowMs() - start;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    const double cpuMs = (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
    EXPECT_GE(waitedMs, 3000);
    EXPECT_LT(waitedMs, 6000);
    // Dividing by 10 turns clock milliseconds back into real ones, 3000 into 300, and a quarter of
    // that, 75 ms, is the most CPU time allowed.
    EXPECT_LT(cpuMs, waitedMs / 10 / 4.0) << "Readv kept the processor busy while it waited";
    server.Resume();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(SocketPortTest, WritevIntoALinkThatTakesNothingGivesUpAtItsLimit)
{
    const int total = 8 << 20; // more than both socket buffers hold
    const std::string data(static_cast<size_t>(total), 'w');
    LoopbackServer server(4096);
    // The server holds before it reads, so the first Writev can only fill the socket buffers and
    // must return a partial but positive count at its limit.
    server.Accept().Hold().ReadSlowly(static_cast<size_t>(total), 1 << 20, 0).Start();
    FastClock slower(10);
    SocketPort port("127.0.0.1", server.Port(), slower);
    ASSERT_EQ(port.Open(), 0);
    const long long start = slower.NowMs();
    const int sent = port.Writev(data.data(), total);
    const long long waitedMs = slower.NowMs() - start;
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, total);
    EXPECT_GE(waitedMs, 3000);
    EXPECT_LT(waitedMs, 6000);
    server.Resume();
    // After Resume, each Writev carries on from the count so far; 100 calls bound the loop so a
    // stalled write fails rather than hangs.
    int more = sent;
    for (int calls = 0; more < total && calls < 100; ++calls)
        more += port.Writev(data.data() + more, total - more);
    EXPECT_EQ(more, total);
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(SocketPortTest, MegabyteAgainstASlowReaderArrivesWhole)
{
    const int total = 1 << 20;
    std::string data(static_cast<size_t>(total), '\0');
    // Bytes cycle through 0 to 252, so a lost, repeated or reordered block shows in the comparison
    // with Received.
    for (int i = 0; i < total; ++i)
        data[static_cast<size_t>(i)] = static_cast<char>(i % 253);
    LoopbackServer server(16384);
    server.Accept().ReadSlowly(static_cast<size_t>(total), 8192, 1).Start();
    SocketPort port("127.0.0.1", server.Port(), clock);
    ASSERT_EQ(port.Open(), 0);
    // Each Writev ends at its limit with an exact count; the caller carries on from there.
    int sent = 0;
    for (int calls = 0; sent < total && calls < 1000; ++calls) {
        const int n = port.Writev(data.data() + sent, total - sent);
        ASSERT_GE(n, 0);
        sent += n;
    }
    EXPECT_EQ(sent, total);
    EXPECT_EQ(server.Finish(), "");
    EXPECT_TRUE(server.Received() == data);
}

TEST_F(SocketPortTest, AbortEndsAConnectInProgress)
{
    SilentListener silent;
    SocketPort port("127.0.0.1", silent.Port(), clock);
    // The callback fires on Open's first sleep, so the abort lands mid-connect; the single 100 ms
    // sleep shows Open stopped at that first poll.
    clock.OnSleep([&port] { port.Abort(); });
    EXPECT_EQ(port.Open(), -1);
    EXPECT_EQ(clock.Sleeps(), std::vector<int>{100});
}

// A resolver that answers only when the test lets it, standing for a name server that is down.
// Its lookups run on threads that outlive the port, so they share the gate, not this object.
class StuckResolver
{
public:
    // Opening the gate on destruction lets any lookup thread still waiting return.
    ~StuckResolver() { Release(); }
    // Each resolver holds its own shared_ptr to the gate, so a lookup still blocked after this
    // object is gone keeps the mutex and condition alive.
    TCP_client::Resolver Get()
    {
        std::shared_ptr<Gate> gate = m_gate;
        return [gate](const std::string&, in_addr*) {
            std::unique_lock<std::mutex> hold(gate->lock);
            // Blocks until the gate opens, then reports failure, so no address is ever given.
            gate->opened.wait(hold, [&gate] { return gate->open; });
            return false;
        };
    }
    void Release()
    {
        // The flag is set under the lock before notify_all, so a waiter cannot check it and then
        // miss the wake.
        std::lock_guard<std::mutex> hold(m_gate->lock);
        m_gate->open = true;
        m_gate->opened.notify_all();
    }

private:
    struct Gate
    {
        std::mutex lock;
        std::condition_variable opened;
        bool open = false;
    };
    std::shared_ptr<Gate> m_gate = std::make_shared<Gate>();
};

TEST_F(SocketPortTest, ALookupThatDoesNotAnswerKeepsTheLimitAndTheCancel)
{
    StuckResolver resolver;
    // Both cases share the one resolver, released only when the test ends, so both lookups stay
    // blocked throughout.
    for (bool cancel : {false, true}) {
        FastClock caseClock;
        SocketPort port("datalogger.example", 23, caseClock);
        port.SetResolver(resolver.Get());
        if (cancel)
            caseClock.OnSleep([&port] { port.Abort(); });
        const long long start = caseClock.NowMs();
        EXPECT_EQ(port.Open(), -1) << cancel;
        // With Abort on the first sleep, Open returns after one 100 ms poll; without it the 3000
        // ms limit passes in at most 30 polls though the lookup never returns.
        if (cancel) {
            EXPECT_EQ(caseClock.SleepCount(100), 1);
        } else {
            EXPECT_GE(caseClock.NowMs() - start, 3000);
            EXPECT_LE(caseClock.SleepCount(100), 30);
        }
    }
}

TEST_F(SocketPortTest, ANameThatDoesNotResolveFails)
{
    SocketPort port("datalogger.example", 23, clock);
    port.SetResolver([](const std::string&, in_addr*) { return false; });
    EXPECT_EQ(port.Open(), -1);
    // A lookup that answers false ends Open before the limit runs out, shown by fewer than 30
    // polls.
    EXPECT_LT(clock.SleepCount(100), 30);
}
