/*
 * Serves a SimStation in real time over a pseudo-terminal or a loopback TCP port, on a thread of
 * its own. Station time is microseconds since the server was made. For the pty, Run pumps the
 * master once; for TCP, it accepts clients one after another and resets the link for each. Pump
 * polls the descriptor, feeds what it reads to the station, drains what the station has sent by
 * now, and writes it out. Every station call goes through With. Stop sets m_stop and writes to the
 * wake pipe so that a blocked poll returns.
 */
#include "stationserver.h"

#include "ptypair.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int64_t SteadyMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetNonBlocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Nothing due: look at the line again after this long anyway.
const int kIdlePollMs = 50;

} // namespace

StationServer::StationServer(SimStation& station) : m_station(station), m_start(SteadyMicros())
{
    // The pipe serves only to wake poll when Stop is called.
    if (pipe(m_wake) != 0)
        throw std::runtime_error("no pipe for the station server");
}

StationServer::~StationServer()
{
    // Stopping first joins the thread before the descriptors it polls are closed.
    Stop();
    close(m_wake[0]);
    close(m_wake[1]);
    if (m_listener >= 0)
        close(m_listener);
}

SimTime StationServer::Now() const
{
    return SteadyMicros() - m_start;
}

bool StationServer::ServePty(std::string* error)
{
    try {
        m_pty = std::make_unique<PtyPair>();
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    m_slaveName = m_pty->SlaveName();
    SetNonBlocking(m_pty->MasterFd());
    m_thread = std::thread(&StationServer::Run, this);
    return true;
}

bool StationServer::ServeTcp(int port, std::string* error)
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    // SO_REUSEADDR lets the port be bound again soon after an earlier server used it.
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname reads back the port actually bound, for m_port.
    addr.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t len = sizeof addr;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(m_listener, 1) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        *error = "cannot listen on 127.0.0.1:" + std::to_string(port);
        return false;
    }
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread(&StationServer::Run, this);
    return true;
}

void StationServer::Stop()
{
    // Stop on a server never started, or already stopped, does nothing.
    if (!m_thread.joinable())
        return;
    m_stop = true;
    char c = 0;
    (void)!write(m_wake[1], &c, 1);
    m_thread.join();
}

void StationServer::Run()
{
    if (m_pty) {
        Pump(m_pty->MasterFd());
        // When Pump returns without Stop, closing the master hangs up the line for whoever holds
        // the slave.
        if (!m_stop)
            m_pty->CloseMaster(); // the link dropped: the line hangs up
        return;
    }
    while (!m_stop) {
        pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        // Only a readable listener leads to accept; a wake from Stop falls back to the m_stop
        // check.
        if (poll(fds, 2, -1) <= 0 || !(fds[0].revents & POLLIN))
            continue;
        // The client is non-blocking, so Pump's reads and writes never stall it.
        int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            continue;
        // Each client begins on a clean link.
        With([](SimStation& s) { s.ResetLink(); });
        Pump(client);
        // One client at a time: the next is accepted only after Pump returns.
        close(client);
    }
}

void StationServer::Pump(int fd)
{
    std::string out; // taken from the station, not yet written
    char buf[65536];
    while (!m_stop) {
        SimTime next = With([](SimStation& s) { return s.NextArrival(); });
        int timeout = kIdlePollMs;
        // With output waiting, poll blocks until the descriptor can take more or a wake comes.
        // Otherwise it waits until the next byte is due, rounded up to whole ms and capped at 50
        // ms, so 1200 µs ahead gives 2 ms.
        if (!out.empty())
            timeout = -1;
        else if (next != kSimNever)
            timeout = static_cast<int>(std::min<SimTime>(kIdlePollMs, std::max<SimTime>(0, (next - Now() + 999) / 1000)));
        pollfd fds[2] = {{fd, static_cast<short>(POLLIN | (out.empty() ? 0 : POLLOUT)), 0}, {m_wake[0], POLLIN, 0}};
        if (poll(fds, 2, timeout) < 0 && errno != EINTR)
            return;
        // POLLHUP and POLLERR also lead to a read, whose 0 or error ends the pump.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t n = read(fd, buf, sizeof buf);
            // End of file or a hard error ends the connection; EAGAIN and EINTR are tried again on
            // the next turn.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return;
            if (n > 0)
                With([&](SimStation& s) { s.Receive(buf, static_cast<int>(n), Now()); });
        }
        bool dropped = false;
        // Everything due by now is taken in one With call, and the drop state is read in that same
        // call.
        With([&](SimStation& s) {
            int n;
            while ((n = s.Take(buf, sizeof buf, Now())) > 0)
                out.append(buf, n);
            dropped = s.Dropped();
        });
        while (!out.empty()) {
            // MSG_NOSIGNAL keeps a closed TCP peer from raising SIGPIPE; the pty master gets a
            // plain write.
            ssize_t n = m_pty ? write(fd, out.data(), out.size()) : send(fd, out.data(), out.size(), MSG_NOSIGNAL);
            if (n <= 0) {
                // A write that would block leaves the rest in out for the next POLLOUT.
                if (n < 0 && errno != EAGAIN && errno != EINTR)
                    return;
                break;
            }
            out.erase(0, n);
        }
        // A dropped link ends the connection only after every byte sent before the drop has been
        // written.
        if (dropped && out.empty())
            return;
    }
}
