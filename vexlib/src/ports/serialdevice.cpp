#include "ports/serialdevice.h"

#include "ports/linestate.h"

#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What a close lets queued output take to leave: enough for a last command line at a slow rate,
// short enough that a line held by flow control cannot hold the close.
const int kCloseDrainMs = 300;

speed_t SpeedConstant(int baud)
{
    switch (baud) {
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return B0;
    }
}

// Repeats step(done) until len bytes moved, the timeout fired, a step failed or an abort came.
template <class Step> int TimedLoop(int len, const OneShotTimeout& timeout, AbortRequest& abort, Step step)
{
    int done = 0;
    while (done < len && !timeout.Fired()) {
        int n = step(done);
        if (n < 0)
            break;
        done += n;
        if (done < len && abort.Take())
            break;
        if (n == 0)
            SleepMs(1);
    }
    return done;
}

}

std::string SerialDevicePath(const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return name;
    const std::string digits = name.size() > 3 ? name.substr(3) : std::string();
    bool numbered = !digits.empty() && digits.size() <= 6 && strncasecmp(name.c_str(), "COM", 3) == 0;
    for (char c : digits)
        numbered = numbered && std::isdigit(static_cast<unsigned char>(c));
    if (!numbered || std::stoi(digits) < 1)
        return name;
    return "/dev/ttyS" + std::to_string(std::stoi(digits) - 1);
}

bool MakeRawTermios(const SerialLine& line, termios* t)
{
    const speed_t speed = SpeedConstant(line.baud);
    if (speed == B0 || line.parity < 0 || line.parity > 2 || (line.dataBits != 7 && line.dataBits != 8) ||
        (line.stopBits != 1 && line.stopBits != 2))
        return false;
    cfmakeraw(t);
    t->c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    t->c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    // CLOCAL: neither opening nor reading depends on the carrier line.
    t->c_cflag |= CREAD | CLOCAL | (line.dataBits == 7 ? CS7 : CS8);
    if (line.parity != 0)
        t->c_cflag |= PARENB | (line.parity == 1 ? PARODD : 0);
    if (line.stopBits == 2)
        t->c_cflag |= CSTOPB;
    if (line.rtscts)
        t->c_cflag |= CRTSCTS;
    if (line.xonxoff) {
        t->c_iflag |= IXON | IXOFF;
        t->c_cc[VSTART] = 17;
        t->c_cc[VSTOP] = 19;
    }
    // With O_NONBLOCK, VMIN 1 makes an empty read fail with EAGAIN, so that a read of 0 bytes
    // can only mean the line hung up (VMIN 0 would return 0 for both).
    t->c_cc[VMIN] = 1;
    t->c_cc[VTIME] = 0;
    cfsetispeed(t, speed);
    cfsetospeed(t, speed);
    return true;
}

bool TermiosHasLine(const SerialLine& line, const termios& t)
{
    termios wanted = {};
    if (!MakeRawTermios(line, &wanted))
        return false;
    // Odd or even means nothing without parity.
    const tcflag_t lineBits = CSIZE | PARENB | CSTOPB | CRTSCTS | (line.parity != 0 ? PARODD : 0);
    const tcflag_t flowBits = IXON | IXOFF;
    const speed_t in = cfgetispeed(&t);
    return (t.c_cflag & lineBits) == (wanted.c_cflag & lineBits) &&
           (t.c_iflag & flowBits) == (wanted.c_iflag & flowBits) && cfgetospeed(&t) == cfgetospeed(&wanted) &&
           (in == cfgetispeed(&wanted) || in == B0); // B0: the input runs at the output rate
}

int SerialDevice::OpenDevice(const std::string& name, const SerialLine& line)
{
    CloseDevice();
    m_inUse = false;
    m_openError = 0;
    const int fd = ::open(SerialDevicePath(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_openError = errno;
        m_inUse = errno == EBUSY; // another holder set the exclusive mode
        return -1;
    }
    // Root passes another holder's exclusive mode, and a holder may take only the lock or only
    // the mode: either one turns this open away, and the mode is left as the holder set it. A
    // device that cannot be locked at all is used without the lock.
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    int exclusive = 0;
    if (locked || (ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive)) {
        m_inUse = true;
        m_openError = EBUSY;
        ::close(fd);
        return -1;
    }
    termios t;
    if (tcgetattr(fd, &t) != 0 || ioctl(fd, TIOCEXCL) != 0 || !MakeRawTermios(line, &t) ||
        tcsetattr(fd, TCSANOW, &t) != 0 || tcgetattr(fd, &t) != 0 || !TermiosHasLine(line, t)) {
        // A pseudo-terminal keeps the mode past this close while its master is open.
        ioctl(fd, TIOCNXCL);
        ::close(fd);
        return -2;
    }
    m_fd = fd;
    return 0;
}

int SerialDevice::CloseDevice()
{
    if (m_fd < 0)
        return 0;
    // close() waits up to the driver's closing time (30 s) for output that flow control holds
    // back: give it a short time to drain, then drop what is still stuck.
    OneShotTimeout drain;
    drain.Start(kCloseDrainMs);
    int queued = 0;
    while (ioctl(m_fd, TIOCOUTQ, &queued) == 0 && queued > 0 && !drain.Fired())
        SleepMs(1);
    tcflush(m_fd, TCOFLUSH);
    ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    return 0;
}

int SerialDevice::Read(char* buf, int len)
{
    if (m_fd < 0)
        return -1;
    if (len <= 0)
        return 0;
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, static_cast<size_t>(len));
        if (n > 0)
            return static_cast<int>(n);
        if (n == 0)
            return -1;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

int SerialDevice::Write(const char* buf, int len)
{
    OneShotTimeout timeout;
    timeout.Start(m_writeTimeout);
    return WriteUntil(buf, len, timeout);
}

int SerialDevice::WriteUntil(const char* buf, int len, const OneShotTimeout& timeout)
{
    if (m_fd < 0)
        return -1;
    int done = 0;
    while (done < len) {
        const ssize_t n = ::write(m_fd, buf + done, static_cast<size_t>(len - done));
        if (n > 0) {
            done += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return done > 0 ? done : -1;
        // The device is full: a line held by flow control may never take more.
        const int left = timeout.RemainingMs();
        if (left <= 0 || m_abort.Take())
            return done;
        pollfd p = {m_fd, POLLOUT, 0};
        const int r = poll(&p, 1, left < kAbortCheckMs ? left : kAbortCheckMs);
        if ((r < 0 && errno != EINTR) || (r > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))))
            return done > 0 ? done : -1;
    }
    return done;
}

int SerialDevice::GetLineState(unsigned* state)
{
    int bits = 0;
    if (m_fd < 0 || ioctl(m_fd, TIOCMGET, &bits) != 0)
        return -1;
    *state = ((bits & TIOCM_CTS) ? LINE_CTS : 0) | ((bits & TIOCM_CAR) ? LINE_DCD : 0) |
             ((bits & TIOCM_RNG) ? LINE_RING : 0) | ((bits & TIOCM_DSR) ? LINE_DSR : 0);
    return 0;
}

int SerialDevice::Readv(char* buf, int len, const OneShotTimeout& timeout)
{
    return TimedLoop(len, timeout, m_abort, [&](int done) { return Read(buf + done, len - done); });
}

int SerialDevice::Writev(const char* buf, int len, const OneShotTimeout& timeout)
{
    // WriteUntil already waits for room until the timeout or an abort.
    if (len <= 0 || timeout.Fired())
        return 0;
    const int n = WriteUntil(buf, len, timeout);
    return n > 0 ? n : 0;
}
