/*
 * Connects to an IPv4 peer without blocking the caller. Initialise either starts a non-blocking
 * connect at once or hands a host name to a detached lookup thread. Each connected() call then
 * collects the lookup's answer, starts the connect, and checks that the connect finished without
 * error. Send and receive move only what the socket accepts or holds at that moment, and Poll
 * waits for readiness. Fail records only the first errno, which stays until close clears the
 * socket, the error and any pending lookup.
 */
#include "tcpclient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <mutex>
#include <system_error>
#include <netdb.h>
#include <thread>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Written by the lookup thread and read by FinishLookup, both under the lock; done marks that
// found and address hold the answer.
struct TCP_client::Lookup
{
    std::mutex lock;
    bool done = false;
    bool found = false;
    in_addr address{};
};

bool TCP_client::ResolveByName(const std::string& host, in_addr* address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    *address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

bool TCP_client::initialise(const std::string& host, unsigned short port, unsigned timeout)
{
    close();
    m_port = port;
    in_addr address{};
    if (inet_pton(AF_INET, host.c_str(), &address) == 1)
        return Start(address);
    if (host.empty())
        return false;
    auto lookup = std::make_shared<Lookup>();
    try {
        // The thread holds its own copies of the lookup and the resolver, so a later close or
        // set_resolver does not disturb it; its answer then lands in a Lookup no one reads.
        std::thread([lookup, host, resolve = m_resolve] {
            in_addr found{};
            bool ok = resolve(host, &found);
            std::lock_guard<std::mutex> hold(lookup->lock);
            lookup->found = ok;
            lookup->address = found;
            lookup->done = true;
        }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    // Answers true while the name is still pending; connected() picks up the answer later.
    m_lookup = lookup;
    return true;
}

bool TCP_client::FinishLookup()
{
    in_addr address{};
    {
        std::lock_guard<std::mutex> hold(m_lookup->lock);
        if (!m_lookup->done)
            return false;
        if (m_lookup->found)
            address = m_lookup->address;
        else
            m_error = EHOSTUNREACH;
    }
    m_lookup.reset();
    // A failed lookup leaves EHOSTUNREACH as the error and opens no socket.
    return m_error == 0 && Start(address);
}

bool TCP_client::Start(const in_addr& address)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_addr = address;
    peer.sin_port = htons(m_port);
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return false;
    // An immediate success is marked connected; EINPROGRESS is the usual non-blocking answer, and
    // connected() finishes it.
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        m_connected = true;
    else if (errno != EINPROGRESS)
        return Fail(errno);
    return true;
}

bool TCP_client::connected()
{
    if (m_connected)
        return true;
    if (m_lookup && !FinishLookup())
        return false;
    // A zero wait keeps this a check rather than a wait.
    if (m_socket < 0 || m_error != 0 || !Poll(POLLOUT, 0))
        return false;
    // A refused connect also polls writable; only SO_ERROR tells the two apart.
    int err = 0;
    socklen_t size = sizeof err;
    if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &err, &size) != 0)
        err = errno;
    if (err != 0)
        return Fail(err);
    m_connected = true;
    return true;
}

bool TCP_client::send(std::string& data)
{
    if (m_socket < 0)
        return false;
    if (data.empty())
        return true;
    // MSG_NOSIGNAL: a peer that has gone gives EPIPE here instead of killing the process.
    ssize_t n = ::send(m_socket, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? true : Fail(errno);
    // Only the sent prefix is erased: of 10 bytes, 4 sent leaves the last 6 for the next call.
    data.erase(0, static_cast<size_t>(n));
    return true;
}

bool TCP_client::send_ready(int wait)
{
    return Poll(POLLOUT, wait);
}

bool TCP_client::receive_ready(int wait)
{
    return Poll(POLLIN, wait);
}

bool TCP_client::receive(std::string& data)
{
    if (m_socket < 0)
        return false;
    char chunk[16384];
    for (;;) {
        ssize_t n = ::recv(m_socket, chunk, sizeof chunk, MSG_DONTWAIT);
        // A peer close returns false without setting m_error, so error() can still be 0.
        if (n == 0)
            return false; // the peer closed: the link is gone
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return (errno == EAGAIN || errno == EWOULDBLOCK) ? true : Fail(errno);
        }
        data.append(chunk, static_cast<size_t>(n));
        // A short read drained the socket; stopping here keeps a fast sender from holding us.
        if (n < static_cast<ssize_t>(sizeof chunk))
            return true;
    }
}

void TCP_client::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_error = 0;
    m_connected = false;
    // Dropping m_lookup leaves a pending thread writing only into its own shared copy.
    m_lookup.reset();
}

bool TCP_client::Poll(short events, int wait)
{
    if (m_socket < 0)
        return false;
    pollfd p{m_socket, events, 0};
    int n;
    do
        n = ::poll(&p, 1, wait < 0 ? 0 : wait);
    while (n < 0 && errno == EINTR);
    // An error or hang-up also counts: the next operation reports it.
    return n > 0 && p.revents != 0;
}

bool TCP_client::Fail(int err)
{
    // Only the first error is kept; returning false lets callers write return Fail(errno).
    if (m_error == 0)
        m_error = err;
    return false;
}
