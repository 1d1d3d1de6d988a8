/*
 * Checks the serial device layer against real files and a pseudo-terminal pair: COM-name mapping,
 * the raw termios built from a line setting, open results, byte transparency, read and write
 * timing, exclusive access and hang-up. Fixture tests cook the slave of a fresh PtyPair, open it
 * in SetUp and drive the far end through the master. Tests of a busy device fork an OtherProcess
 * that holds the slave until it is destroyed; they then check that the refused open leaves the
 * holder's mode alone and that the device opens once the holder is gone. The results seen here are
 * 0 on success, -1 when the device cannot be reached or is in use, and -2 when it opens but cannot
 * take the line.
 */
#include "ports/linestate.h"
#include "ports/serialdevice.h"
#include "ptypair.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Uses the monotonic clock, so a change of the wall clock cannot distort the timing checks.
int64_t ElapsedMs(std::chrono::steady_clock::time_point since)
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - since).count();
}

// Each of the 256 byte values once, ascending; this includes the control bytes a cooked terminal
// would translate or act on.
std::string AllBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

}

TEST(SerialDevicePath, MapsWindowsNamesAndKeepsPaths)
{
    struct Case { const char* name; const char* path; };
    // Only COM followed by a positive decimal number is mapped, in any letter case, to the
    // zero-based ttyS index (COM12 gives /dev/ttyS11); COM0, a bare COM, trailing letters, a sign,
    // an oversized number and the empty string come back unchanged, as do real paths.
    const Case cases[] = {
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"/dev/serial/by-id/usb-FTDI-if00", "/dev/serial/by-id/usb-FTDI-if00"},
        {"COM1", "/dev/ttyS0"},
        {"com12", "/dev/ttyS11"},
        {"Com3", "/dev/ttyS2"},
        {"COM0", "COM0"},
        {"COM", "COM"},
        {"COM1a", "COM1a"},
        {"COM-1", "COM-1"},
        {"COM99999999999", "COM99999999999"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SerialDevicePath(c.name), c.path) << c.name;
}

TEST(MakeRawTermios, SetsTheLineAndLeavesBytesAlone)
{
    struct Case { SerialLine line; tcflag_t cflag; tcflag_t iflag; speed_t speed; };
    auto line = [](int baud, int parity, int data, int stop, int rtscts, int xonxoff) {
        SerialLine l;
        l.baud = baud;
        l.parity = parity;
        l.dataBits = static_cast<uint8_t>(data);
        l.stopBits = static_cast<uint8_t>(stop);
        l.rtscts = static_cast<uint8_t>(rtscts);
        l.xonxoff = static_cast<uint8_t>(xonxoff);
        return l;
    };
    // Masks just the bits the line setting decides, so other c_cflag bits such as CREAD and CLOCAL
    // stay out of this comparison.
    const tcflag_t kLine = CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS;
    // Parity 1 must give PARENB|PARODD and parity 2 PARENB alone; parity 0 clears both.
    const Case cases[] = {
        {line(9600, 0, 8, 1, 0, 0), CS8, 0, B9600},
        {line(19200, 2, 8, 2, 1, 0), CS8 | PARENB | CSTOPB | CRTSCTS, 0, B19200},
        {line(150, 1, 7, 1, 0, 1), CS7 | PARENB | PARODD, IXON | IXOFF, B150},
        {line(921600, 0, 7, 2, 0, 0), CS7 | CSTOPB, 0, B921600},
    };
    for (const Case& c : cases) {
        termios t = {};
        t.c_iflag = ICRNL | IXANY | ISTRIP | INLCR;
        t.c_oflag = OPOST | ONLCR;
        t.c_lflag = ECHO | ICANON | ISIG | IEXTEN;
        // PARENB and CRTSCTS start set, so a case asking for neither proves MakeRawTermios clears
        // them rather than merely leaving them at zero.
        t.c_cflag = PARENB | CRTSCTS;
        ASSERT_TRUE(MakeRawTermios(c.line, &t)) << c.line.baud;
        EXPECT_EQ(t.c_cflag & kLine, c.cflag) << c.line.baud;
        EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL), tcflag_t(CREAD | CLOCAL));
        // c_iflag must equal the expected set exactly: every input translation and stripping bit
        // goes, and only IXON|IXOFF come back when xonxoff is asked.
        EXPECT_EQ(t.c_iflag, c.iflag) << c.line.baud;
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        // VMIN 1 with VTIME 0 makes a blocking read wait for at least one byte with no inter-byte
        // timer.
        EXPECT_EQ(t.c_cc[VMIN], 1);
        EXPECT_EQ(t.c_cc[VTIME], 0);
        if (c.line.xonxoff) {
            EXPECT_EQ(t.c_cc[VSTART], 17);
            EXPECT_EQ(t.c_cc[VSTOP], 19);
        }
    }
    // A rate with no termios speed constant, parity 3, 6 data bits and 3 stop bits must each be
    // refused.
    const SerialLine refused[] = {line(12345, 0, 8, 1, 0, 0), line(9600, 3, 8, 1, 0, 0), line(9600, 0, 6, 1, 0, 0),
                                  line(9600, 0, 8, 3, 0, 0)};
    for (const SerialLine& l : refused) {
        termios t = {};
        EXPECT_FALSE(MakeRawTermios(l, &t));
    }
}

TEST(SerialDeviceOpen, ReportsWhyTheDeviceCannotBeUsed)
{
    // mkstemp fills in the XXXXXX in place, so file names a real regular file until std::remove at
    // the end.
    char file[] = "/tmp/serialdevice_test_XXXXXX";
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    ::close(fd);
    struct Case { const char* name; int result; };
    // A missing path and a directory give -1; /dev/null and a regular file open but are not
    // terminals and give -2. In no case may the device stay open.
    const Case cases[] = {
        {"/dev/does-not-exist", -1},
        {"/tmp", -1},
        {"/dev/null", -2},
        {file, -2},
    };
    for (const Case& c : cases) {
        SerialDevice device;
        EXPECT_EQ(device.OpenDevice(c.name, SerialLine()), c.result) << c.name;
        EXPECT_FALSE(device.IsOpen()) << c.name;
    }
    std::remove(file);
}

namespace {

// Puts the line in the state a terminal leaves it in (echo, CR/LF translation, signal keys), so
// that only the device's own settings can make it raw.
void CookLine(const std::string& name)
{
    // O_NONBLOCK keeps the open from waiting on modem lines, and O_NOCTTY stops the slave from
    // becoming this process's controlling terminal.
    const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t;
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    t.c_iflag |= ICRNL | INLCR | IXON | ISTRIP;
    t.c_oflag |= OPOST | ONLCR;
    t.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
    EXPECT_EQ(tcsetattr(fd, TCSANOW, &t), 0);
    ::close(fd);
}

// Whether the device turns away further opens; -1 when it cannot be asked.
int Exclusive(const std::string& name)
{
    // With the exclusive mode on, a non-root open is itself refused and this yields -1; the tests
    // therefore expect 1 only when running as root.
    const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    int exclusive = -1;
    if (fd >= 0 && ioctl(fd, TIOCGEXCL, &exclusive) != 0)
        exclusive = -1;
    if (fd >= 0)
        ::close(fd);
    return exclusive;
}

} // namespace

// Each test gets a new pty pair whose slave is already open in device with the default SerialLine;
// tests that need the line free close device first.
class SerialDeviceOnPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // CookLine must come before OpenDevice: once device holds the slave exclusively,
        // CookLine's own open would be refused to a non-root user.
        CookLine(pty.SlaveName());
        ASSERT_EQ(device.OpenDevice(pty.SlaveName(), SerialLine()), 0);
    }

    // Reads until count bytes came or the time ran out.
    std::string ReadDevice(size_t count, int timeoutMs)
    {
        // Sized for count bytes and shrunk to what Readv reports, so a read cut short by the
        // timeout returns only the bytes that came.
        std::string got(count, '\0');
        OneShotTimeout timeout;
        timeout.Start(timeoutMs);
        got.resize(static_cast<size_t>(device.Readv(&got[0], static_cast<int>(count), timeout)));
        return got;
    }

    PtyPair pty;
    SerialDevice device;
};

TEST_F(SerialDeviceOnPty, EveryBytePassesUnchangedBothWays)
{
    // 512 bytes go through the master and back out through the device; any translation, stripping
    // of the eighth bit or swallowed flow-control byte would break the comparison.
    const std::string bytes = AllBytes() + AllBytes();
    pty.WriteMaster(bytes);
    EXPECT_EQ(ReadDevice(bytes.size(), 2000), bytes);

    EXPECT_EQ(device.Write(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    EXPECT_EQ(pty.ReadMaster(bytes.size(), 2000), bytes);
}

TEST_F(SerialDeviceOnPty, ReadOnSilenceReturnsNothingAtOnce)
{
    char buf[16];
    const auto start = std::chrono::steady_clock::now();
    // Read must not block on a silent line: 0 has to come back well within 500 ms.
    EXPECT_EQ(device.Read(buf, sizeof buf), 0);
    EXPECT_LT(ElapsedMs(start), 500);

    pty.WriteMaster("abc");
    EXPECT_EQ(ReadDevice(3, 2000), "abc");
    // Once the three bytes are consumed the line is silent again, and Read gives 0 rather than
    // stale data.
    EXPECT_EQ(device.Read(buf, sizeof buf), 0);
}

TEST_F(SerialDeviceOnPty, ReadvEndsWhenAllBytesCameOrAtTheTimeout)
{
    pty.WriteMaster("1234");
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadDevice(4, 5000), "1234");
    // Four bytes already waiting end Readv far ahead of its 5000 ms limit.
    EXPECT_LT(ElapsedMs(start), 2500);

    pty.WriteMaster("56");
    start = std::chrono::steady_clock::now();
    // Only 2 of the 4 bytes come, so Readv returns them after waiting out its 80 ms; the 75 ms
    // floor allows for clock granularity.
    EXPECT_EQ(ReadDevice(4, 80), "56");
    EXPECT_GE(ElapsedMs(start), 75);
}

TEST_F(SerialDeviceOnPty, OpensTheDeviceExclusively)
{
    // Exclusive mode turns away a second open, except for root, who may still ask for the mode.
    const int other = ::open(pty.SlaveName().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    // A non-root open is refused with EBUSY; a root open succeeds and must find the mode set.
    if (other < 0) {
        EXPECT_EQ(errno, EBUSY);
        return;
    }
    int exclusive = 0;
    EXPECT_EQ(ioctl(other, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 1);
    ::close(other);
}

TEST_F(SerialDeviceOnPty, ClosingOrRefusingTheLineLeavesTheDeviceFree)
{
    device.CloseDevice();
    // CloseDevice clears the exclusive mode, so a plain open can ask and gets 0.
    EXPECT_EQ(Exclusive(pty.SlaveName()), 0);
    SerialLine unknownRate;
    unknownRate.baud = 12345;
    // 12345 has no termios speed, so the open fails with -2 after the device was reached, and that
    // failure too must leave the mode off.
    EXPECT_EQ(device.OpenDevice(pty.SlaveName(), unknownRate), -2);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(Exclusive(pty.SlaveName()), 0);
}

TEST_F(SerialDeviceOnPty, WriteGivesUpWhenTheFarEndTakesNothing)
{
    // Nobody reads the master: once the buffers are full the device takes no more.
    device.SetWriteTimeout(50);
    // 1 MiB is more than the pty buffers hold while the master is never read.
    const std::string block(1 << 20, 'x');
    const auto start = std::chrono::steady_clock::now();
    const int written = device.Write(block.data(), static_cast<int>(block.size()));
    // Write returns the count it managed before its 50 ms write timeout, not an error.
    EXPECT_GE(written, 0);
    EXPECT_LT(written, static_cast<int>(block.size()));
    EXPECT_LT(ElapsedMs(start), 2000);

    OneShotTimeout timeout;
    timeout.Start(50);
    // The buffers are still full, so Writev moves nothing before its 50 ms and returns 0; closing
    // with unsent data must still succeed.
    EXPECT_EQ(device.Writev(block.data(), static_cast<int>(block.size()), timeout), 0);
    EXPECT_EQ(device.CloseDevice(), 0);
}

TEST_F(SerialDeviceOnPty, HangUpIsAnError)
{
    pty.WriteMaster("z");
    EXPECT_EQ(ReadDevice(1, 2000), "z");
    // Closing the master hangs up the slave; Read and Write then give -1 rather than 0, so a
    // caller can tell hang-up from silence.
    pty.CloseMaster();
    char c;
    EXPECT_EQ(device.Read(&c, 1), -1);
    EXPECT_EQ(device.Write("a", 1), -1);
}

TEST_F(SerialDeviceOnPty, CloseTwiceAndReopen)
{
    EXPECT_EQ(device.CloseDevice(), 0);
    // A second close of a closed device still returns 0, I/O on it gives -1, and the same object
    // can open again.
    EXPECT_EQ(device.CloseDevice(), 0);
    char c;
    EXPECT_EQ(device.Read(&c, 1), -1);
    EXPECT_EQ(device.Write("a", 1), -1);
    ASSERT_EQ(device.OpenDevice(pty.SlaveName(), SerialLine()), 0);
    pty.WriteMaster("q");
    EXPECT_EQ(ReadDevice(1, 2000), "q");
}

namespace {

// Another process that holds the device from the moment it is built until it is destroyed.
class OtherProcess
{
public:
    // hold runs in the child and says whether it got the device.
    explicit OtherProcess(const std::function<bool()>& hold)
    {
        // ready carries the child's one-byte answer to the parent; release stays open in the
        // parent, and the child blocks reading it until the parent closes its end.
        int ready[2], release[2];
        if (pipe(ready) != 0 || pipe(release) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            // hold runs only in the child, so whatever it opens stays held by the child process.
            const char answer = hold() ? '1' : '0';
            if (::write(ready[1], &answer, 1) == 1) {
                char c;
                // read returns 0 once the destructor closes the parent's end, which ends the loop.
                while (::read(release[0], &c, 1) > 0) {
                }
            }
            // _exit skips the atexit handlers and stdio flushing the child inherited from the test
            // program.
            _exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        pollfd p = {ready[0], POLLIN, 0};
        char answer = 0;
        // True only when fork worked and the child answered '1' within 5 seconds; a failed fork or
        // a silent child leaves it false.
        m_holding = m_child > 0 && poll(&p, 1, 5000) == 1 && ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
    }
    ~OtherProcess()
    {
        if (m_release >= 0)
            ::close(m_release); // the child ends at the end of its pipe
        if (m_child <= 0)
            return;
        int status = 0;
        // Up to 500 checks 10 ms apart give the child about 5 seconds to leave after its pipe
        // closes.
        for (int i = 0; i < 500 && waitpid(m_child, &status, WNOHANG) == 0; ++i)
            usleep(10000);
        // A child still alive then is killed and reaped, so no process outlives the test.
        if (waitpid(m_child, &status, WNOHANG) == 0) {
            kill(m_child, SIGKILL);
            waitpid(m_child, &status, 0);
        }
    }
    bool Holding() const { return m_holding; }

private:
    // The child's pid in the parent; stays -1 when a pipe or fork failed.
    pid_t m_child = -1;
    // Parent's write end of the release pipe; closing it lets the child exit.
    int m_release = -1;
    bool m_holding = false;
};

} // namespace

TEST(SerialDeviceInUse, IsRefusedAndTheHolderKeepsItsLine)
{
    struct Case { const char* name; std::function<bool(const std::string&)> hold; bool exclusive; };
    // Three holders: a second SerialDevice, a bare flock and a bare TIOCEXCL; exclusive marks
    // those whose mode a root open would still find set.
    const Case cases[] = {
        {"this program in another process",
         [](const std::string& name) {
             static SerialDevice device; // lives until the child ends
             return device.OpenDevice(name, SerialLine()) == 0;
         },
         true},
        {"a program that only locks the device",
         [](const std::string& name) {
             const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
             // The descriptor is never closed, so the lock lasts until the child exits.
             return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
         },
         false},
        {"a program that only sets the exclusive mode",
         [](const std::string& name) {
             const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
             return fd >= 0 && ioctl(fd, TIOCEXCL) == 0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair pty;
        {
            // Built inside this block so that its destructor frees the device before the reopen
            // below.
            OtherProcess other([&] { return c.hold(pty.SlaveName()); });
            ASSERT_TRUE(other.Holding());
            // Root passes the terminal's exclusive mode; the lock still turns it away.
            SerialDevice device;
            // Every kind of holder gives -1 with InUse() true, which tells a busy device from one
            // that cannot be reached.
            EXPECT_EQ(device.OpenDevice(pty.SlaveName(), SerialLine()), -1);
            EXPECT_TRUE(device.InUse());
            EXPECT_FALSE(device.IsOpen());
            device.CloseDevice();
            // The refused attempt leaves the holder's exclusive mode alone.
            if (c.exclusive && getuid() == 0) {
                EXPECT_EQ(Exclusive(pty.SlaveName()), 1);
            }
        }
        // Once the holder has gone the device opens. A serial device forgets the exclusive mode
        // at its last close; a pseudo-terminal keeps it while its master is open.
        const int fd = ::open(pty.SlaveName().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        // Clears any exclusive mode the pty kept, so the reopen depends only on the holder having
        // gone; the result is not checked.
        ioctl(fd, TIOCNXCL);
        ::close(fd);
        SerialDevice device;
        EXPECT_EQ(device.OpenDevice(pty.SlaveName(), SerialLine()), 0);
        EXPECT_FALSE(device.InUse());
    }
}

TEST_F(SerialDeviceOnPty, ASecondInstanceIsRefusedAndCannotFreeTheLine)
{
    SerialDevice second;
    // The fixture's device holds the line, so a second instance in the same process is refused as
    // in use.
    EXPECT_EQ(second.OpenDevice(pty.SlaveName(), SerialLine()), -1);
    EXPECT_TRUE(second.InUse());
    // Closing the refused instance must leave the first one's mode and its reads intact, as the
    // checks after it show.
    second.CloseDevice();
    if (getuid() == 0) {
        EXPECT_EQ(Exclusive(pty.SlaveName()), 1);
    }
    pty.WriteMaster("s");
    EXPECT_EQ(ReadDevice(1, 2000), "s");
}

TEST_F(SerialDeviceOnPty, ALineSettingTheDeviceDoesNotTakeFailsTheOpen)
{
    // A pseudo-terminal keeps 8 data bits and no parity whatever it is asked.
    auto with = [](int parity, int dataBits, int stopBits, int rtscts, int baud) {
        SerialLine line;
        line.parity = parity;
        line.dataBits = static_cast<uint8_t>(dataBits);
        line.stopBits = static_cast<uint8_t>(stopBits);
        line.rtscts = static_cast<uint8_t>(rtscts);
        line.baud = baud;
        return line;
    };
    struct Case { const char* name; SerialLine line; int result; };
    // Parity or 7 data bits, which the pty does not keep, must give -2; two stop bits with RTS/CTS
    // at 115200 open normally.
    const Case cases[] = {
        {"odd parity", with(1, 8, 1, 0, 9600), -2},
        {"even parity", with(2, 8, 1, 0, 9600), -2},
        {"seven data bits", with(0, 7, 1, 0, 9600), -2},
        {"two stop bits, RTS/CTS, 115200", with(0, 8, 2, 1, 115200), 0},
        {"plain 9600", with(0, 8, 1, 0, 9600), 0},
    };
    // The fixture's device is closed first so that each case can take the line for itself.
    device.CloseDevice();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialDevice other;
        EXPECT_EQ(other.OpenDevice(pty.SlaveName(), c.line), c.result);
        EXPECT_EQ(other.IsOpen(), c.result == 0);
        other.CloseDevice();
        // A refused line leaves the device free for the next try.
        EXPECT_EQ(Exclusive(pty.SlaveName()), 0);
    }
}
