/*
 * Tests SocketPort's TCP client against loopback servers scripted step by step (accept, expect,
 * send, hold, read slowly): connect failures and their messages, buffered reads, peer close, the
 * read and write limits, aborts and name lookups. Each port takes a FastClock: the fixture's clock
 * runs the 3000 ms limits in about 30 ms, while realTime and FastClock(10) keep enough real time
 * for another thread to answer or to tell waiting from spinning. SleepCount and Sleeps show how
 * the port polled. Lookups reach the port through a HostLookups given with SetLookups, whose
 * resolver the tests replace with one that fails, answers from a table or blocks until released.
 */
#include "abortedtransfer.h"
#include "fastclock.h"
#include "loopbackserver.h"
#include "ports/socketport.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <condition_variable>
#include <thread>
#include <memory>
#include <mutex>
#include <time.h>

namespace {

// Sized for len and trimmed to Readv's count, so a limit reached early gives just the bytes that
// arrived.
std::string ReadvText(SocketPort& port, int len)
{
    std::string buf(static_cast<size_t>(len), '\0');
    buf.resize(static_cast<size_t>(port.Readv(&buf[0], len)));
    return buf;
}

std::string ReadText(SocketPort& port, int len)
{
    std::string buf(static_cast<size_t>(len), '\0');
    const int n = port.Read(&buf[0], len);
    // Read gives -1 once the peer has closed, so a non-positive count yields an empty string.
    buf.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return buf;
}

class SocketPortTest : public ::testing::Test
{
protected:
    FastClock clock; // the port's 3000 ms limits pass in about 30 ms
    // Where another thread (a peer, a name lookup) must answer within a limit: the real limits,
    // which a loaded machine needs to give that thread its turn; waits end as soon as it answers.
    FastClock realTime{1};
};

} // namespace

TEST_F(SocketPortTest, ConnectsAndExchangesBytes)
{
    LoopbackServer server;
    server.Accept().Expect("hello").Send("world").Start();
    SocketSettings settings;
    settings.m_host = "localhost";
    settings.m_port = server.Port();
    SocketPort port(settings, realTime);
    ASSERT_EQ(port.Open(), 0);
    EXPECT_EQ(port.Writev("hello", 5), 5);
    EXPECT_EQ(ReadvText(port, 5), "world");
    // Finish gives an empty string when the server saw its script through.
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(port.Close(), 0);
}

TEST_F(SocketPortTest, OpenFailsWithinTheConnectLimit)
{
    SilentListener silent;
    LoopbackServer listening; // what a port number cut to 16 bits would reach
    // why: what OpenFailure says, in the program's 8-bit text.
    struct Case { const char* name; std::string host; int port; bool waits; std::string why; };
    const int unused = UnusedLoopbackPort();
    // The listener's port plus 65536, which cut to 16 bits would reach listening; the port must
    // call it invalid instead of connecting there.
    const int above = listening.Port() + 65536;
    // Only the silent host waits; a refusal, every bad port and the empty host must fail within at
    // most one poll, each with its exact message.
    const Case cases[] = {
        {"refused", "127.0.0.1", unused, false,
         "Servidor 127.0.0.1:" + std::to_string(unused) + ": conexi\xF3n rechazada"},
        {"port 0", "127.0.0.1", 0, false, "Puerto TCP 0 no v\xE1lido"},
        {"port 70000", "127.0.0.1", 70000, false, "Puerto TCP 70000 no v\xE1lido"},
        {"port 65536 above a listener", "127.0.0.1", above, false,
         "Puerto TCP " + std::to_string(above) + " no v\xE1lido"},
        {"negative port", "127.0.0.1", -1, false, "Puerto TCP -1 no v\xE1lido"},
        {"empty host", "", 23, false, "Falta la direcci\xF3n IP del servidor"},
        {"host that does not answer", "127.0.0.1", silent.Port(), true,
         "Servidor 127.0.0.1:" + std::to_string(silent.Port()) + ": no responde"},
    };
    for (const Case& c : cases) {
        // A fresh clock per case keeps each case's sleep record separate.
        FastClock caseClock;
        SocketPort port(c.host, c.port, caseClock);
        const long long start = caseClock.NowMs();
        EXPECT_EQ(port.Open(), -1) << c.name;
        EXPECT_EQ(port.OpenFailure(), c.why) << c.name;
        const long long waitedMs = caseClock.NowMs() - start;
        const int polls = caseClock.SleepCount(100);
        // Every recorded sleep must be a 100 ms poll: SleepCount(100) has to equal the total.
        EXPECT_EQ(static_cast<int>(caseClock.Sleeps().size()), polls) << c.name;
        // 30 polls of 100 ms make the 3000 ms limit.
        EXPECT_LE(polls, 30) << c.name;
        if (c.waits) {
            EXPECT_GT(polls, 0) << c.name;
            // The silent listener never completes the connect, so the full 3000 ms limit passes.
            EXPECT_GE(waitedMs, 3000) << c.name;
        } else
            EXPECT_LE(polls, 1) << c.name << ": should fail at once";
    }
}

TEST_F(SocketPortTest, BytesBeyondTheCallersBufferAreKeptInOrder)
{
    LoopbackServer server;
    server.Accept().Send("0123456789").Expect("go").Send("abc").Start();
    SocketPort port("127.0.0.1", server.Port(), realTime);
    ASSERT_EQ(port.Open(), 0);
    // Readv asks for 4 of the 10 bytes sent; the rest must come back in order from later Read and
    // Readv calls, ahead of what the server sends after go.
    EXPECT_EQ(ReadvText(port, 4), "0123");
    EXPECT_EQ(ReadText(port, 3), "456");
    EXPECT_EQ(port.Write("go", 2), 2);
    // 6 is the 3 bytes left over plus abc, which the server sends only after receiving go.
    EXPECT_EQ(ReadvText(port, 6), "789abc");
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(SocketPortTest, PeerCloseIsAReadErrorOnceNothingIsLeft)
{
    LoopbackServer server;
    server.Accept().Send("bye").Close().Start();
    SocketPort port("127.0.0.1", server.Port(), realTime);
    ASSERT_EQ(port.Open(), 0);
    EXPECT_EQ(server.Finish(), "");
    const long long start = realTime.NowMs();
    // Readv stops at the close instead of waiting out its limit.
    EXPECT_EQ(ReadvText(port, 10), "bye");
    EXPECT_LT(realTime.NowMs() - start, 3000);
    char c;
    // With the buffer empty, Read reports the close as -1 while Readv returns 0 bytes; a write
    // just after the close is still accepted with a non-negative count.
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
    timespec cpu0, cpu1;
    // Thread CPU time counts only this thread's work, not the server's.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
    const long long start = slower.NowMs();
    char buf[4];
    EXPECT_EQ(port.Readv(buf, 4), 0);
    const long long waitedMs = slower.NowMs() - start;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
    const double cpuMs = (cpu1.tv_sec - cpu0.tv_sec) * 1e3 + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e6;
    EXPECT_GE(waitedMs, 3000);
    EXPECT_LT(waitedMs, 6000);
    // CPU time must stay under a quarter of the real wait (waitedMs / 10 under FastClock(10)):
    // 3000 ms of clock is 300 ms real, allowing 75 ms, which a busy loop would exceed.
    EXPECT_LT(cpuMs, waitedMs / 10 / 4.0) << "Readv kept the processor busy while it waited";
    server.Resume();
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(SocketPortTest, WritevIntoALinkThatTakesNothingGivesUpAtItsLimit)
{
    const int total = 8 << 20; // more than both socket buffers hold
    const std::string data(static_cast<size_t>(total), 'w');
    LoopbackServer server(4096);
    // The server holds before reading, so both socket buffers fill and Writev reaches its limit
    // with a partial count.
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
    int more = sent;
    // After Resume the sending carries on from the partial count, in at most 100 calls.
    for (int calls = 0; more < total && calls < 100; ++calls)
        more += port.Writev(data.data() + more, total - more);
    EXPECT_EQ(more, total);
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(SocketPortTest, MegabyteAgainstASlowReaderArrivesWhole)
{
    const int total = 1 << 20;
    std::string data(static_cast<size_t>(total), '\0');
    // A period of 253 does not line up with power-of-two block sizes, so a lost or reordered block
    // shows in the comparison.
    for (int i = 0; i < total; ++i)
        data[static_cast<size_t>(i)] = static_cast<char>(i % 253);
    LoopbackServer server(16384);
    server.Accept().ReadSlowly(static_cast<size_t>(total), 8192, 1).Start();
    SocketPort port("127.0.0.1", server.Port(), realTime);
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
    // Comparing inside EXPECT_TRUE keeps a failure from printing both megabyte strings.
    EXPECT_TRUE(server.Received() == data);
}

TEST_F(SocketPortTest, AbortEndsAConnectInProgress)
{
    SilentListener silent;
    SocketPort port("127.0.0.1", silent.Port(), clock);
    // The first 100 ms poll of the connect calls Abort, so Open fails after exactly one sleep and
    // leaves no failure text.
    clock.OnSleep([&port] { port.Abort(); });
    EXPECT_EQ(port.Open(), -1);
    EXPECT_EQ(clock.Sleeps(), std::vector<int>{100});
    EXPECT_EQ(port.OpenFailure(), "") << "the technician's cancel is no failure of the link";

    // A cancel that came before the connect started is kept for it, even where the connect
    // would stand at once, and it ends that connect only.
    LoopbackServer server;
    server.Accept().Start();
    SocketPort early("127.0.0.1", server.Port(), clock);
    early.Abort();
    EXPECT_EQ(early.Open(), -1);
    EXPECT_EQ(early.Open(), 0);
    EXPECT_EQ(server.Finish(), "");
}

TEST_F(SocketPortTest, AbortEndsTheWaitInProgressOrTheNextOneOnly)
{
    for (const AbortedTransferCase& c : AbortedTransferCases()) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(4096);
        server.Accept().Hold().Send("late").Start();
        FastClock real(1); // the 3000 ms limit in real time: the abort must cut it short
        SocketPort port("127.0.0.1", server.Port(), real);
        ASSERT_EQ(port.Open(), 0);
        long long waitedMs = 0;
        const int moved = AbortedTransfer(port, c, &waitedMs);
        EXPECT_LT(waitedMs, 2000) << "the abort did not end the wait";
        // An aborted Readv moves no byte, since the server holds its data; an aborted write must
        // stay below kBlockedBytes.
        EXPECT_LT(moved, c.transfer == PortTransfer::Readv ? 1 : kBlockedBytes);
        if (c.transfer == PortTransfer::Readv) {
            // ReadvOfLateBytes must then get all four bytes of late, showing the abort ended only
            // the interrupted wait.
            EXPECT_EQ(ReadvOfLateBytes(port, [&server] { server.Resume(); }), 4) << "the abort stayed behind";
        } else {
            server.Resume();
        }
        port.Close();
        server.Finish();
    }
}

// A name server that answers only when the test lets it, standing for one that is down. Its
// lookups run on threads that outlive the port, so they share the gate, not this object.
class StuckResolver
{
public:
    // Opening the gate at destruction keeps no lookup thread blocked after the test.
    ~StuckResolver() { Release(); }
    // Each resolver copy holds the gate by shared_ptr, so a lookup still waiting after
    // StuckResolver is gone keeps the gate alive; once let through it reports failure and adds no
    // address.
    HostLookups::Resolver Get()
    {
        std::shared_ptr<Gate> gate = m_gate;
        return [gate](const std::string&, std::vector<HostAddress>*) {
            std::unique_lock<std::mutex> hold(gate->lock);
            // The predicate covers spurious wakeups and a Release that came before the wait began.
            gate->opened.wait(hold, [&gate] { return gate->open; });
            return false;
        };
    }
    void Release()
    {
        std::lock_guard<std::mutex> hold(m_gate->lock);
        // Set under the lock, so a lookup that starts waiting afterwards sees it and returns at
        // once.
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

// Waits (bounded) until the lookups have no thread left.
bool AllLookupsEnd(const HostLookups& lookups)
{
    // Up to 500 checks 10 ms apart, about 5 seconds in all.
    for (int i = 0; i < 500 && lookups.Running() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return lookups.Running() == 0;
}

// The threads of this process, as the system counts them.
int ProcessThreads()
{
    // Reads the Threads: field of the Linux /proc/self/status; -1 when the field is not found.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 8, "Threads:") == 0)
            return std::stoi(line.substr(8));
    return -1;
}

TEST_F(SocketPortTest, ALookupThatDoesNotAnswerKeepsTheLimitAndTheCancel)
{
    StuckResolver resolver;
    HostLookups lookups(resolver.Get());
    for (bool cancel : {false, true}) {
        FastClock caseClock;
        SocketPort port("datalogger.example", 23, caseClock);
        port.SetLookups(lookups);
        // With cancel the first 100 ms poll aborts, so Open ends after one sleep; without it Open
        // waits out the full 3000 ms in at most 30 polls while the lookup stays blocked.
        if (cancel)
            caseClock.OnSleep([&port] { port.Abort(); });
        const long long start = caseClock.NowMs();
        EXPECT_EQ(port.Open(), -1) << cancel;
        if (cancel) {
            EXPECT_EQ(caseClock.SleepCount(100), 1);
        } else {
            EXPECT_GE(caseClock.NowMs() - start, 3000);
            EXPECT_LE(caseClock.SleepCount(100), 30);
        }
    }
    // Lets the blocked lookup threads return so the test ends with none running.
    resolver.Release();
    EXPECT_TRUE(AllLookupsEnd(lookups));
}

TEST_F(SocketPortTest, RetriesAgainstADeadNameServerDoNotPileUpThreads)
{
    StuckResolver resolver;
    // 4 caps the lookups running at once, as the checks below show.
    HostLookups lookups(resolver.Get(), 4);
    // Sanitizer runtimes start a helper thread of their own with the first thread made.
    std::thread([] {}).join();
    const int before = ProcessThreads();
    // A technician retrying the same station, then trying every station of a list.
    for (int i = 0; i < 40; ++i) {
        // The first 20 tries ask for one name, the next 20 each for a name of its own.
        SocketPort port(i < 20 ? "datalogger.example" : "station" + std::to_string(i) + ".example", 23, clock);
        port.SetLookups(lookups);
        clock.OnSleep([&port] { port.Abort(); }); // the cancel keeps each try short
        EXPECT_EQ(port.Open(), -1);
        // Cleared so that the callback cannot reach this port once it has gone out of scope.
        clock.OnSleep(nullptr);
        if (i == 19) {
            // Twenty tries of one name share a single running lookup.
            EXPECT_EQ(lookups.Running(), 1);
        }
    }
    // Twenty different names still leave only 4 running lookups, and the process gained at most 4
    // threads.
    EXPECT_EQ(lookups.Running(), 4);
    EXPECT_LE(ProcessThreads() - before, 4);
    resolver.Release();
    EXPECT_TRUE(AllLookupsEnd(lookups));
}

TEST_F(SocketPortTest, ANameThatDoesNotResolveFails)
{
    HostLookups lookups([](const std::string&, std::vector<HostAddress>*) { return false; });
    SocketPort port("datalogger.example", 23, realTime);
    port.SetLookups(lookups);
    EXPECT_EQ(port.Open(), -1);
    // A lookup that fails at once ends Open well before the 30 polls of its limit.
    EXPECT_LT(realTime.SleepCount(100), 30);
    EXPECT_EQ(port.OpenFailure(), "Servidor datalogger.example: no se encuentra o no es alcanzable");
    EXPECT_TRUE(AllLookupsEnd(lookups));
}

namespace {

HostAddress Address(const char* text, int port)
{
    // Zero-initialised, so every field not set below stays 0.
    HostAddress a{};
    // Text with a colon is taken as IPv6, anything else as IPv4.
    if (std::strchr(text, ':')) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&a.address);
        in6->sin6_family = AF_INET6;
        inet_pton(AF_INET6, text, &in6->sin6_addr);
        in6->sin6_port = htons(static_cast<uint16_t>(port));
        a.length = sizeof *in6;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&a.address);
        in4->sin_family = AF_INET;
        inet_pton(AF_INET, text, &in4->sin_addr);
        a.length = sizeof *in4;
    }
    return a;
}

} // namespace

TEST_F(SocketPortTest, AHostOfEitherIpFamilyConnects)
{
    try {
        // Building an IPv6 server throws runtime_error when the machine has no IPv6 loopback,
        // which skips the test.
        LoopbackServer probe(0, true);
    } catch (const std::runtime_error&) {
        GTEST_SKIP() << "this machine has no IPv6 loopback";
    }
    // A name may stand for addresses of both families; one that refuses gives way to the next.
    HostLookups lookups([](const std::string& host, std::vector<HostAddress>* found) {
        if (host == "v6.example")
            *found = {Address("::1", 0)};
        else if (host == "both.example")
            *found = {Address("::1", 0), Address("127.0.0.1", 0)};
        else
            return false;
        return true;
    });
    struct Case { const char* host; bool ipv6; };
    // The literal addresses are not in the table yet must connect, so literals in either family
    // open without the resolver.
    const Case cases[] = {
        {"::1", true},
        {"0:0:0:0:0:0:0:1", true},
        {"127.0.0.1", false},
        {"v6.example", true},
        {"both.example", false}, // nothing listens on ::1 at the IPv4 server's port
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        LoopbackServer server(0, c.ipv6);
        server.Accept().Expect("hi").Send("ok").Start();
        SocketPort port(c.host, server.Port(), realTime);
        port.SetLookups(lookups);
        ASSERT_EQ(port.Open(), 0);
        EXPECT_EQ(port.Writev("hi", 2), 2);
        EXPECT_EQ(ReadvText(port, 2), "ok");
        EXPECT_EQ(server.Finish(), "");
        port.Close();
    }
    int unused = 0;
    {
        LoopbackServer gone(0, true);
        // The port is taken while gone listens and freed when it leaves scope, so nothing listens
        // there for the refused case.
        unused = gone.Port();
    }
    FastClock refusedClock;
    SocketPort refused("::1", unused, refusedClock);
    EXPECT_EQ(refused.Open(), -1);
    // A refused IPv6 connect, like an IPv4 one, must fail within at most one poll.
    EXPECT_LE(refusedClock.SleepCount(100), 1) << "a refused address fails at once";
}
