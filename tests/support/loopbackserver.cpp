/*
 * Plays a scripted TCP peer. Each builder appends a closure, Start runs the closures in order on a
 * worker thread until one returns a message, and Finish joins the thread and returns that message.
 * The closures share one accepted socket and add every byte they read to the received text. Hold
 * parks the worker until Resume.
 */
#include "loopbackserver.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Each poll gives up after this long, so a step waiting on a silent peer fails with a message
// instead of blocking the worker.
const int kStepLimitMs = 5000;

// Binds port 0 so the system picks a free one, reads it back with getsockname, and throws on any
// failure after closing the socket.
int ListenOnLoopback(int backlog, int receiveBuffer, bool ipv6, int* port)
{
    int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    // Set before listen so that accepted sockets inherit it.
    if (receiveBuffer > 0)
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_storage address{};
    socklen_t size = 0;
    if (ipv6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
        in6->sin6_family = AF_INET6;
        in6->sin6_addr = in6addr_loopback;
        size = sizeof *in6;
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&address);
        in4->sin_family = AF_INET;
        in4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size = sizeof *in4;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd, backlog) != 0
        || getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(fd);
        throw std::runtime_error(ipv6 ? "bind/listen on ::1" : "bind/listen on 127.0.0.1");
    }
    *port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                       : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    return fd;
}

bool WaitFor(int fd, short events)
{
    // EINTR restarts the wait. A timeout or error gives false, while an error or hang-up on the
    // socket still counts as ready.
    pollfd p{fd, events, 0};
    int n;
    do
        n = ::poll(&p, 1, kStepLimitMs);
    while (n < 0 && errno == EINTR);
    return n > 0;
}

// Leaves -1 behind, so a second call, as from Close() and then the destructor, does nothing.
void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

LoopbackServer::LoopbackServer(int receiveBuffer, bool ipv6)
{
    m_listener = ListenOnLoopback(1, receiveBuffer, ipv6, &m_port);
}

LoopbackServer::~LoopbackServer()
{
    // Frees a worker parked in Hold; otherwise the join below would wait forever.
    Resume();
    if (m_thread.joinable())
        m_thread.join();
    CloseFd(m_client);
    CloseFd(m_listener);
}

LoopbackServer& LoopbackServer::Then(Step step)
{
    m_steps.push_back(step);
    return *this;
}

LoopbackServer& LoopbackServer::Accept()
{
    return Then([this]() -> std::string {
        if (!WaitFor(m_listener, POLLIN))
            return "no client connected";
        m_client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        return m_client < 0 ? "accept failed" : "";
    });
}

LoopbackServer& LoopbackServer::Expect(const std::string& bytes)
{
    return Then([this, bytes]() -> std::string {
        std::string got;
        // Never asks for more than is still expected, so bytes beyond the expectation stay for the
        // next step. An empty read, on timeout or a closed peer, ends the loop early.
        while (got.size() < bytes.size()) {
            std::string more = ReadSome(bytes.size() - got.size());
            if (more.empty())
                break;
            got += more;
        }
        m_received += got;
        return got == bytes ? "" : "expected '" + bytes + "', read '" + got + "'";
    });
}

LoopbackServer& LoopbackServer::Send(const std::string& bytes)
{
    return Then([this, bytes]() -> std::string {
        size_t done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL makes a vanished peer an error return instead of SIGPIPE killing the
            // test process; EINTR retries from the same offset.
            ssize_t n = ::send(m_client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno != EINTR)
                return "send failed";
            done += n > 0 ? static_cast<size_t>(n) : 0;
        }
        return "";
    });
}

LoopbackServer& LoopbackServer::Hold()
{
    return Then([this]() -> std::string {
        std::unique_lock<std::mutex> hold(m_lock);
        // The predicate lets a Resume that came before the worker got here still count, and
        // absorbs spurious wakeups.
        m_resumed.wait(hold, [this] { return m_resume; });
        return "";
    });
}

LoopbackServer& LoopbackServer::ReadSlowly(size_t total, size_t chunk, int pauseMs)
{
    return Then([this, total, chunk, pauseMs]() -> std::string {
        size_t got = 0;
        while (got < total) {
            // Example: total 10 and chunk 4 ask for 4, 4 and 2, pausing after each piece; a
            // shorter recv just leaves more to ask for.
            std::string more = ReadSome(std::min(chunk, total - got));
            if (more.empty())
                return "read " + std::to_string(got) + " of " + std::to_string(total) + " bytes";
            got += more.size();
            m_received += more;
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        return "";
    });
}

LoopbackServer& LoopbackServer::Close()
{
    return Then([this]() -> std::string {
        CloseFd(m_client);
        return "";
    });
}

void LoopbackServer::Start()
{
    m_thread = std::thread([this] {
        for (const Step& step : m_steps) {
            m_failure = step();
            if (!m_failure.empty())
                return;
        }
    });
}

void LoopbackServer::Resume()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_resume = true;
    m_resumed.notify_all();
}

std::string LoopbackServer::Finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_failure;
}

std::string LoopbackServer::ReadSome(size_t most)
{
    // One read rarely brings more than the socket buffer holds: no need to zero a bigger one.
    most = std::min<size_t>(most, 1 << 16);
    std::string bytes(most, '\0');
    // An empty result stands for no client, a timeout, end of stream or an error alike.
    if (m_client < 0 || !WaitFor(m_client, POLLIN))
        return "";
    ssize_t n;
    do
        n = ::recv(m_client, &bytes[0], most, 0);
    while (n < 0 && errno == EINTR);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
}

// The port was just handed out and released, so nothing listens on it.
int UnusedLoopbackPort()
{
    int port = 0;
    int fd = ListenOnLoopback(1, 0, false, &port);
    ::close(fd);
    return port;
}

SilentListener::SilentListener()
{
    // A backlog of 0 queues one connection; with the filler in it, further SYNs are dropped.
    m_listener = ListenOnLoopback(0, 0, false, &m_port);
    // The kernel completes this connect without an accept, which takes the listener's only queue
    // slot.
    m_filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    if (m_filler < 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("filling the silent listener's queue");
}

SilentListener::~SilentListener()
{
    CloseFd(m_filler);
    CloseFd(m_listener);
}
