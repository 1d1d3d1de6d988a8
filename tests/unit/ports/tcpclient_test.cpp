#include "loopbackserver.h"
#include "ports/tcpclient.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

namespace {

// Waits (bounded) until the connect has stood up or failed.
bool Connect(TCP_client& client, const std::string& host, int port)
{
    client.initialise(host, static_cast<unsigned short>(port));
    for (int i = 0; i < 50 && !client.connected() && client.error() == 0; ++i) {
        if (client.resolving())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        else
            client.send_ready(100);
    }
    return client.connected();
}

// Receives until the peer closes or fails; what arrived before.
std::string ReceiveToEnd(TCP_client& client)
{
    std::string got;
    for (int i = 0; i < 50; ++i) {
        client.receive_ready(100);
        if (!client.receive(got))
            break;
    }
    return got;
}

// What waits to be read on this process's socket that is connected to port; -1 when none is.
int WaitingFrom(int port)
{
    for (int fd = 0; fd < 1024; ++fd) {
        sockaddr_storage peer{};
        socklen_t size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0)
            continue;
        const in_port_t peerPort = peer.ss_family == AF_INET6
                                       ? reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port
                                       : reinterpret_cast<sockaddr_in*>(&peer)->sin_port;
        int waiting = 0;
        if (ntohs(peerPort) == port && ioctl(fd, FIONREAD, &waiting) == 0)
            return waiting;
    }
    return -1;
}

} // namespace

TEST(TcpClient, ExchangesBytesAndReportsThePeersCloseAsAFailure)
{
    LoopbackServer server;
    server.Accept().Expect("ping").Send("pong").Close().Start();
    TCP_client client;
    ASSERT_TRUE(Connect(client, "localhost", server.Port()));
    std::string out = "ping";
    ASSERT_TRUE(client.send(out));
    EXPECT_EQ(out, "");
    EXPECT_EQ(ReceiveToEnd(client), "pong");
    EXPECT_FALSE(client.receive(out));
    EXPECT_EQ(server.Finish(), "");
}

// A sender faster than the reader: each receive takes a bounded share of what waits, so the
// reader's memory holds no more than that however far behind it falls; nothing is lost.
TEST(TcpClient, AReceiveTakesABoundedShareOfWhatWaits)
{
    std::string sent(1 << 20, '\0');
    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = static_cast<char>(i * 7 + i / 251);
    LoopbackServer server;
    server.Accept().Send(sent).Close().Start();
    TCP_client client;
    ASSERT_TRUE(Connect(client, "127.0.0.1", server.Port()));
    ASSERT_TRUE(client.receive_ready(1000));
    // More waits than one receive may take.
    for (int i = 0; i < 200 && WaitingFrom(server.Port()) <= 65536; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_GT(WaitingFrom(server.Port()), 65536);
    std::string got;
    ASSERT_TRUE(client.receive(got));
    EXPECT_GT(got.size(), 0u);
    EXPECT_LE(got.size(), 65536u);
    got += ReceiveToEnd(client);
    EXPECT_EQ(got, sent);
    EXPECT_EQ(server.Finish(), "");
}

TEST(TcpClient, RefusedConnectIsNotConnected)
{
    TCP_client client;
    EXPECT_FALSE(Connect(client, "127.0.0.1", UnusedLoopbackPort()));
    EXPECT_TRUE(client.initialised());
    EXPECT_EQ(client.error(), ECONNREFUSED);
    EXPECT_FALSE(client.connected());
}

TEST(TcpClient, HostThatDoesNotResolveGivesNoSocket)
{
    TCP_client client;
    EXPECT_FALSE(client.initialise("", 23));
    EXPECT_FALSE(client.initialised());
    EXPECT_FALSE(client.connected());
}

TEST(TcpClient, SendIntoAFullBufferKeepsTheRest)
{
    // More than the largest send buffer (4 MB) and the peer's small one together.
    const size_t total = 8 << 20;
    std::string all(total, '\0');
    for (size_t i = 0; i < total; ++i)
        all[i] = static_cast<char>(i * 7 + i / 251);
    LoopbackServer server(4096);
    server.Accept().Hold().ReadSlowly(total, 1 << 20, 0).Start();
    TCP_client client;
    ASSERT_TRUE(Connect(client, "127.0.0.1", server.Port()));

    std::string rest = all;
    bool sawFull = false;
    while (!rest.empty() && !sawFull) {
        const size_t before = rest.size();
        ASSERT_TRUE(client.send(rest));
        sawFull = rest.size() == before;
    }
    ASSERT_TRUE(sawFull) << "the peer's buffers took 8 MB without reading";
    server.Resume();
    for (int i = 0; i < 10000 && !rest.empty(); ++i) {
        client.send_ready(100);
        ASSERT_TRUE(client.send(rest));
    }
    EXPECT_EQ(rest, "");
    EXPECT_EQ(server.Finish(), "");
    EXPECT_TRUE(server.Received() == all);
}

TEST(TcpClient, WriteAfterThePeerHasGoneLeavesTheProcessAlive)
{
    // The default action, so that a SIGPIPE would end this test program.
    std::signal(SIGPIPE, SIG_DFL);
    LoopbackServer server;
    server.Accept().Close().Start();
    TCP_client client;
    ASSERT_TRUE(Connect(client, "127.0.0.1", server.Port()));
    EXPECT_EQ(server.Finish(), "");
    EXPECT_EQ(ReceiveToEnd(client), "");

    // The peer's reset comes some time after the first write; the socket, at its end, is readable
    // at once, so the wait between writes is a pause of its own.
    bool ok = true;
    for (int i = 0; i < 250 && ok; ++i) {
        std::string out = "x";
        ok = client.send(out);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(ok);
    // Which the kernel reports first depends on when the peer's reset arrives.
    EXPECT_TRUE(client.error() == EPIPE || client.error() == ECONNRESET) << client.error();
}
