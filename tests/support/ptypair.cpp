/*
 * Opens a pseudo-terminal pair in raw mode and lets a test act as the far end through the master
 * side. The constructor sets the slave raw. WriteMaster loops until every byte is written.
 * ReadMaster polls until enough bytes arrive or the deadline passes. CloseMaster may run before
 * the destructor, which closes the master again and then the slave.
 */
#include "ptypair.h"

#include "streams/timing.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    char name[128] = {};
    // With null termios and window-size arguments, openpty uses default settings; the slave's name
    // is written into the buffer.
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    m_slaveName = name;
    termios t;
    // cfmakeraw turns off echo, line editing and CR/LF translation so bytes pass unchanged; if
    // tcgetattr fails, the slave keeps its default mode.
    if (tcgetattr(m_slave, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
    }
}

PtyPair::~PtyPair()
{
    CloseMaster();
    ::close(m_slave);
}

void PtyPair::WriteMaster(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        // A zero-byte write or an EINTR just loops again; only other errors throw.
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            throw std::runtime_error("pty master write failed");
    }
}

std::string PtyPair::ReadMaster(size_t count, int timeoutMs)
{
    std::string got;
    OneShotTimeout timeout;
    timeout.Start(timeoutMs);
    while (got.size() < count && !timeout.Fired()) {
        pollfd p = {m_master, POLLIN, 0};
        // The poll gets only the time left, so the loop ends at the deadline; a timeout or a
        // wake-up without POLLIN goes back to the Fired check.
        if (poll(&p, 1, timeout.RemainingMs()) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[4096];
        // Reading at most count minus what is held leaves any extra bytes in the terminal for a
        // later call.
        const ssize_t n = ::read(m_master, buf, std::min(sizeof buf, count - got.size()));
        if (n > 0)
            got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

void PtyPair::CloseMaster()
{
    // Setting the descriptor to -1 makes a second call, such as the destructor's after an explicit
    // CloseMaster, skip the close.
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
}
