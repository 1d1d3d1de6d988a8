#include "tcpclient.h"

#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

bool TCP_client::initialise(const std::string& host, unsigned short port, unsigned timeout)
{
    close();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return false;
    sockaddr_in address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    freeaddrinfo(found);
    address.sin_port = htons(port);

    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return false;
    if (::connect(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        m_connected = true;
    else if (errno != EINPROGRESS)
        return Fail(errno);
    return true;
}

bool TCP_client::connected()
{
    if (m_connected)
        return true;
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
    if (m_error == 0)
        m_error = err;
    return false;
}
