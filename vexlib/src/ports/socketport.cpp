/*
 * Carries the datalogger link over a TCP_client. Open starts a connect and polls it on the port's
 * clock until it stands, fails, runs past 3000 ms or meets an abort, and records a failure text
 * when no abort ended it. Reads go through Collect, which hands out bytes left in m_pending before
 * asking the socket for more, and keeps in m_pending what the caller did not ask for. Readv and
 * Writev repeat single steps under a 3000 ms deadline, waiting in slices of kWaitSliceMs.
 * m_failed, set by a failed send or receive, makes Read report -1 once nothing is pending.
 */
#include "ports/socketport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const int kConnectLimitMs = 3000;
const int kConnectPollMs = 100;
const int kTransferLimitMs = 3000;
// Longest single wait inside Readv and Writev, so the 3000 ms limit is kept by the port's clock
// and an abort is seen at once.
const int kWaitSliceMs = kAbortCheckMs;
const int kWriteChunk = 65536;

// Caps the time left to one wait slice, narrowing to int only after the cap, so a long long
// difference of clock readings never overflows the int.
int Slice(long long leftMs)
{
    return static_cast<int>(std::min<long long>(leftMs, kWaitSliceMs));
}

} // namespace

SocketPort::SocketPort(const std::string& host, int port, Clock& clock)
    : m_clock(clock)
{
    m_settings.m_host = host;
    m_settings.m_port = port;
}

SocketPort::SocketPort(const SocketSettings& settings, Clock& clock)
    : m_settings(settings), m_clock(clock)
{
}

int SocketPort::Open()
{
    m_failed = false;
    m_openFailure.clear();
    // Ends true only when an abort stopped Open; then no failure text is set, so a cancel is not
    // reported as a connection fault.
    bool aborted = false;
    // A port number that does not fit would connect somewhere else after truncation.
    if (m_settings.m_port >= 1 && m_settings.m_port <= 65535 && !(aborted = m_abort.Take())) {
        m_client.initialise(m_settings.m_host, static_cast<unsigned short>(m_settings.m_port));
        // The deadline comes from the injected clock, so a test clock decides when the 3000 ms
        // have passed.
        const long long deadline = m_clock.NowMs() + kConnectLimitMs;
        // A refused connect, a failed lookup or the user's cancel ends the wait at once.
        while (!(aborted = m_abort.Take())) {
            if (m_client.connected())
                return 0;
            // With neither a socket nor a lookup left, every address has failed to start or
            // initialise gave up, so waiting longer cannot help.
            if (!(m_client.initialised() || m_client.resolving()) || m_client.error() != 0 ||
                m_clock.NowMs() >= deadline)
                break;
            Sleep(kConnectPollMs);
        }
    }
    if (!aborted)
        m_openFailure = FailureText();
    // Each path that does not return 0 ends here and drops the socket and the lookup handle.
    m_client.close();
    return -1;
}

std::string SocketPort::FailureText() const
{
    const std::string host = m_settings.m_host;
    const std::string where = "Servidor " + host + ":" + std::to_string(m_settings.m_port);
    if (m_settings.m_port < 1 || m_settings.m_port > 65535)
        return "Puerto TCP " + std::to_string(m_settings.m_port) + " no v\xE1lido";
    if (host.empty())
        return "Falta la direcci\xF3n IP del servidor";
    // The port and the empty host are checked first: with them no connect was tried, so error()
    // says nothing about them.
    switch (m_client.error()) {
    case 0:
    case EAGAIN: // no lookup could be started: the earlier ones still wait for the name server
        return where + ": no responde";
    case ECONNREFUSED:
        return where + ": conexi\xF3n rechazada";
    case EHOSTUNREACH: // a name that was not found, too
        return "Servidor " + host + ": no se encuentra o no es alcanzable";
    case ENETUNREACH:
        return "Servidor " + host + ": red no alcanzable";
    default:
        return where + ": no se puede conectar (error " + std::to_string(m_client.error()) + ")";
    }
}

int SocketPort::Close()
{
    m_client.close();
    return 0;
}

int SocketPort::Read(char* buf, int len)
{
    if (len <= 0)
        return 0;
    int n = Collect(buf, len);
    // A 0 from Collect becomes -1 only when the socket has failed; bytes still pending are
    // delivered first, even after the failure.
    return (n == 0 && m_failed) ? -1 : n;
}

int SocketPort::Write(const char* buf, int len)
{
    if (len <= 0)
        return 0;
    // send erases what the socket took from the front of data, so the count taken is len minus
    // what remains: 10 offered with 4 left gives 6. A failure gives 0 and sets m_failed rather
    // than returning -1.
    std::string data(buf, static_cast<size_t>(len));
    if (!m_client.send(data)) {
        m_failed = true;
        return 0;
    }
    return len - static_cast<int>(data.size());
}

int SocketPort::Readv(char* buf, int len)
{
    if (len <= 0)
        return 0;
    const long long deadline = m_clock.NowMs() + kTransferLimitMs;
    int n = 0;
    for (;;) {
        n += Collect(buf + n, len - n);
        const long long left = deadline - m_clock.NowMs();
        // Without the initialised() test, a dropped socket would make receive_ready return at once
        // and this loop would spin until the deadline.
        if (n == len || m_failed || !m_client.initialised() || left <= 0 || m_abort.Take())
            return n;
        // The result is not needed: the next Collect polls again without waiting.
        m_client.receive_ready(Slice(left));
    }
}

int SocketPort::Writev(const char* buf, int len)
{
    if (len <= 0)
        return 0;
    const long long deadline = m_clock.NowMs() + kTransferLimitMs;
    int sent = 0;
    for (;;) {
        // At most 64 KiB is copied per round, so a large buffer is not copied whole into a string
        // on each round.
        std::string chunk(buf + sent, static_cast<size_t>(std::min(len - sent, kWriteChunk)));
        const int offered = static_cast<int>(chunk.size());
        if (!m_client.send(chunk)) {
            m_failed = true;
            return sent;
        }
        // chunk now holds the unsent tail: offering 65536 and keeping 1000 adds 64536.
        sent += offered - static_cast<int>(chunk.size());
        const long long left = deadline - m_clock.NowMs();
        if (sent == len || left <= 0 || m_abort.Take())
            return sent;
        // An empty chunk means all that was offered was taken, so the next round sends at once
        // without waiting for room.
        if (!chunk.empty())
            m_client.send_ready(Slice(left));
    }
}

void SocketPort::Sleep(int ms)
{
    m_clock.SleepMs(ms);
}

int SocketPort::Collect(char* buf, int len)
{
    int n = TakePending(buf, len);
    // The socket is read only when pending bytes did not fill buf; receive_ready(0) does not wait.
    if (n < len && m_client.receive_ready(0)) {
        // receive may append up to 64 KiB even when buf needs fewer bytes; the surplus stays in
        // m_pending. On a peer close it still appends what came before the close.
        if (!m_client.receive(m_pending))
            m_failed = true;
        n += TakePending(buf + n, len - n);
    }
    return n;
}

int SocketPort::TakePending(char* buf, int len)
{
    // Delivered bytes are skipped by position rather than erased, so byte-by-byte reads do not
    // shift the string each time. Once all are delivered, the string and the position are reset
    // together.
    const size_t n = std::min(static_cast<size_t>(len), m_pending.size() - m_pendingPos);
    std::memcpy(buf, m_pending.data() + m_pendingPos, n);
    m_pendingPos += n;
    if (m_pendingPos == m_pending.size()) {
        m_pending.clear();
        m_pendingPos = 0;
    }
    return static_cast<int>(n);
}
