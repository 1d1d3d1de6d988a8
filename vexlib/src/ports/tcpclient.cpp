/*
 * Connects a non-blocking TCP socket to a host given by name or numeric address without blocking
 * on the resolver. initialise tries the host as a numeric address first; otherwise
 * HostLookups::Start runs the name lookup on a detached thread and returns a shared Lookup that
 * the thread fills in under its mutex. The caller then polls connected(), which collects the
 * lookup result, starts a connect to each address in turn through StartNext, and reads SO_ERROR
 * once the socket polls writable. Fail records an error only when none is recorded yet, and close
 * resets all connection state.
 */
#include "ports/tcpclient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <netdb.h>
#include <thread>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// More addresses than a host ever needs to be tried; the connect limit would not reach them.
const size_t kMaxAddresses = 8;

// Copies at most kMaxAddresses IPv4 or IPv6 results in resolver order. Gives false when the lookup
// fails or yields none of those families; found is cleared only after a lookup that succeeded.
bool Addresses(const std::string& host, int flags, std::vector<HostAddress>* found)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0)
        return false;
    found->clear();
    for (const addrinfo* a = list; a && found->size() < kMaxAddresses; a = a->ai_next) {
        // The length test keeps the memcpy within sockaddr_storage.
        if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) || a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        HostAddress address{};
        std::memcpy(&address.address, a->ai_addr, a->ai_addrlen);
        address.length = a->ai_addrlen;
        found->push_back(address);
    }
    freeaddrinfo(list);
    return !found->empty();
}

// Only the family field decides the layout: anything that is not IPv6 is written as IPv4.
void SetPort(HostAddress* address, unsigned short port)
{
    if (address->address.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6*>(&address->address)->sin6_port = htons(port);
    else
        reinterpret_cast<sockaddr_in*>(&address->address)->sin_port = htons(port);
}

} // namespace

struct HostLookups::Lookup
{
    // False while the resolver has not answered.
    bool Done(bool* found, std::vector<HostAddress>* addresses)
    {
        // The result is copied out under the lock, so the caller never sees fields the thread is
        // still writing.
        std::lock_guard<std::mutex> hold(lock);
        *found = this->found;
        *addresses = this->addresses;
        return done;
    }

    std::mutex lock;
    bool done = false;
    bool found = false;
    std::vector<HostAddress> addresses;
};

struct HostLookups::State
{
    Resolver resolve;
    size_t maxRunning;
    mutable std::mutex lock;
    std::map<std::string, std::shared_ptr<Lookup>> running;
};

bool HostLookups::ResolveByName(const std::string& host, std::vector<HostAddress>* found)
{
    return Addresses(host, 0, found);
}

HostLookups& HostLookups::System()
{
    // Never destroyed: a lookup thread may still be waiting on the name server at exit.
    static HostLookups* lookups = new HostLookups;
    return *lookups;
}

HostLookups::HostLookups(Resolver resolve, int maxRunning) : m_state(std::make_shared<State>())
{
    m_state->resolve = std::move(resolve);
    // A maxRunning of zero or less is taken as 1, so at least one lookup can run.
    m_state->maxRunning = maxRunning > 0 ? static_cast<size_t>(maxRunning) : 1;
}

std::shared_ptr<HostLookups::Lookup> HostLookups::Start(const std::string& host)
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    // A lookup still running for the same name is shared: a retry against a name server that does
    // not answer joins the first thread instead of starting another.
    const auto running = m_state->running.find(host);
    if (running != m_state->running.end())
        return running->second;
    // The limit counts distinct names only; a joining call above never reaches it.
    if (m_state->running.size() >= m_state->maxRunning)
        return nullptr;
    auto lookup = std::make_shared<Lookup>();
    try {
        // The thread holds the State and the Lookup by shared_ptr, so it may finish after this
        // HostLookups and the asking TCP_client are gone.
        std::thread([state = m_state, lookup, host] {
            std::vector<HostAddress> found;
            const bool ok = state->resolve(host, &found);
            {
                std::lock_guard<std::mutex> hold(lookup->lock);
                lookup->found = ok;
                lookup->addresses = found;
                lookup->done = true;
            }
            std::lock_guard<std::mutex> hold(state->lock);
            // Leaving running frees a slot, and a later Start of the same host begins a fresh
            // lookup instead of reusing this answer.
            state->running.erase(host);
        }).detach();
    } catch (const std::system_error&) {
        // std::thread throws system_error when no thread can be had; the caller sees null, just as
        // for a full table.
        return nullptr;
    }
    // The thread's erase takes the lock still held here, so it cannot run before this insert.
    m_state->running[host] = lookup;
    return lookup;
}

int HostLookups::Running() const
{
    std::lock_guard<std::mutex> hold(m_state->lock);
    return static_cast<int>(m_state->running.size());
}

bool TCP_client::initialise(const std::string& host, unsigned short port, unsigned timeout)
{
    close();
    m_port = port;
    if (host.empty())
        return false;
    // An address of either family needs no lookup.
    if (Addresses(host, AI_NUMERICHOST, &m_addresses))
        return StartNext();
    m_lookup = m_lookups->Start(host);
    // EAGAIN marks that no lookup could be started; SocketPort reports it as a server that does
    // not answer.
    if (!m_lookup)
        return Fail(EAGAIN);
    return true;
}

bool TCP_client::FinishLookup()
{
    bool found = false;
    if (!m_lookup->Done(&found, &m_addresses))
        return false;
    m_lookup.reset();
    if (!found || m_addresses.empty())
        return Fail(EHOSTUNREACH);
    return StartNext();
}

bool TCP_client::StartNext()
{
    while (m_next < m_addresses.size()) {
        // m_next advances before the attempt, so a refused address seen in connected() moves on to
        // the following one.
        HostAddress peer = m_addresses[m_next++];
        SetPort(&peer, m_port);
        if (m_socket >= 0)
            ::close(m_socket);
        m_error = 0;
        m_socket = ::socket(peer.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_socket < 0) {
            m_error = errno; // a family this machine does not have
            continue;
        }
        if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&peer.address), peer.length) == 0) {
            m_connected = true;
            return true;
        }
        // EINPROGRESS is the usual answer of a non-blocking connect; connected() learns the
        // outcome later.
        if (errno == EINPROGRESS)
            return true;
        m_error = errno;
    }
    return false;
}

bool TCP_client::connected()
{
    if (m_connected)
        return true;
    // While the lookup has not answered this returns false; once it has, FinishLookup starts the
    // first connect.
    if (m_lookup && !FinishLookup())
        return false;
    // A socket left by the last address that failed keeps m_error set, so the client stays not
    // connected.
    if (m_socket < 0 || m_error != 0 || !Poll(POLLOUT, 0))
        return false;
    // A refused connect also polls writable; only SO_ERROR tells the two apart.
    int err = 0;
    socklen_t size = sizeof err;
    if (getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &err, &size) != 0)
        err = errno;
    if (err != 0) {
        m_error = err;
        // Its result is not needed: when no address remains, m_error stays set and the next call
        // returns false.
        StartNext();
        return false;
    }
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
    // Four chunks of 16384 bytes bound one call to 64 KiB; an interrupted recv also uses up a
    // round.
    for (int chunks = 0; chunks < 4; ++chunks) {
        ssize_t n = ::recv(m_socket, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n == 0)
            return false; // the peer closed: the link is gone
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return (errno == EAGAIN || errno == EWOULDBLOCK) ? true : Fail(errno);
        }
        data.append(chunk, static_cast<size_t>(n));
        if (n < static_cast<ssize_t>(sizeof chunk))
            return true; // drained
    }
    return true;
}

void TCP_client::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
    m_error = 0;
    m_connected = false;
    m_lookup.reset();
    m_addresses.clear();
    m_next = 0;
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
    // Only the first error is kept, so a later failure does not hide the cause.
    if (m_error == 0)
        m_error = err;
    return false;
}
