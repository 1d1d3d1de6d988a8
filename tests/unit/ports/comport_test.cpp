/*
 * Exercises ComPort against a table of settings, a missing device and a pseudo-terminal pair. The
 * tests drive the master end while the port opens the slave end. Reads, writes, timeouts, hang-up,
 * close and reopen, cross-thread abort and the open-failure messages are each checked on a real
 * line. LogComPort is checked to record that traffic as out and in packets.
 */
#include "abortedtransfer.h"
#include "ports/comport.h"
#include "ports/logcomport.h"
#include "ptypair.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

TEST(ComPortApplySettings, MapsFlagsAndBaudToTheLine)
{
    // Each row gives a flag word and rate and the line fields ApplySettings must produce; in the
    // last three rows 12345, 0 and -300 all come back as 9600.
    struct Case { int flags; int baud; int parity; int dataBits; int stopBits; int rtscts; int xonxoff; int lineBaud; };
    const Case cases[] = {
        {0x00, 9600, 0, 8, 1, 0, 0, 9600},
        {0x56, 19200, 2, 8, 2, 1, 0, 19200},
        {0x60, 4800, 0, 8, 1, 0, 0, 4800},
        {0x4B, 115200, 1, 7, 1, 0, 1, 115200},
        {0x01, 150, 0, 8, 1, 0, 0, 150},
        {0x7F, 921600, 0, 7, 2, 0, 1, 921600},
        {0x00, 12345, 0, 8, 1, 0, 0, 9600},
        {0x00, 0, 0, 8, 1, 0, 0, 9600},
        {0x00, -300, 0, 8, 1, 0, 0, 9600},
    };
    for (const Case& c : cases) {
        SerialSettings settings("COM1", c.flags);
        settings.m_baud = c.baud;
        const SerialLine line = ComPort::ApplySettings(settings);
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " baud " << c.baud);
        EXPECT_EQ(line.parity, c.parity);
        EXPECT_EQ(line.dataBits, c.dataBits);
        EXPECT_EQ(line.stopBits, c.stopBits);
        EXPECT_EQ(line.rtscts, c.rtscts);
        EXPECT_EQ(line.xonxoff, c.xonxoff);
        EXPECT_EQ(line.baud, c.lineBaud);
    }
}

TEST(ComPortOpen, FailsOnAMissingDevice)
{
    // Nothing opens here, so the calls after the failed Open show the unopened state: Read gives
    // -1, Readv moves 0 bytes and Close still returns 0.
    ComPort port("/dev/does-not-exist", 0);
    EXPECT_EQ(port.Open(), -1);
    char c;
    EXPECT_EQ(port.Read(&c, 1), -1);
    EXPECT_EQ(port.Readv(&c, 1), 0);
    EXPECT_EQ(port.Close(), 0);
}

class ComPortOnPty : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(port.Open(), 0); }

    static SerialSettings Settings(const std::string& device)
    {
        // A pseudo-terminal takes stop bits and rates but no parity.
        SerialSettings settings(device, SERIAL_TWO_STOP_BITS);
        // ReadvWaitsAtMostTheTimeout measures against these 80 ms, allowing 5 ms on the lower
        // side.
        settings.m_timeout = 80;
        settings.m_baud = 38400;
        return settings;
    }

    // Declared before port so it is built first: members initialise in declaration order, and
    // port's initialiser calls pty.SlaveName().
    PtyPair pty;
    ComPort port{Settings(pty.SlaveName())};
};

TEST_F(ComPortOnPty, MovesBytesBothWays)
{
    EXPECT_EQ(port.Writev("ATZ\r", 4), 4);
    EXPECT_EQ(pty.ReadMaster(4, 2000), "ATZ\r");
    EXPECT_EQ(port.Write("\x00\xff", 2), 2);
    EXPECT_EQ(pty.ReadMaster(2, 2000), std::string("\x00\xff", 2));

    char buf[8];
    // Nothing has been sent yet, so Read returns 0 at once; the Readv below waits until all 4
    // bytes have come.
    EXPECT_EQ(port.Read(buf, sizeof buf), 0);
    pty.WriteMaster("OK\r\n");
    EXPECT_EQ(port.Readv(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), "OK\r\n");
}

TEST_F(ComPortOnPty, ReadvWaitsAtMostTheTimeout)
{
    using namespace std::chrono;
    char buf[8];
    auto start = steady_clock::now();
    // With 3 bytes waiting, a Readv for 3 returns before the 80 ms timeout.
    EXPECT_EQ(port.Readv(buf, 0), 0);
    pty.WriteMaster("abc");
    EXPECT_EQ(port.Readv(buf, 3), 3);
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start).count(), 80);

    pty.WriteMaster("de");
    start = steady_clock::now();
    // Only 2 of 8 bytes arrive, so Readv returns them after waiting out the timeout.
    EXPECT_EQ(port.Readv(buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "de");
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - start).count(), 75);
}

TEST_F(ComPortOnPty, HangUpEndsReadsWithAnError)
{
    // Closing the master hangs up the slave side: Read then fails with -1, while Readv and Writev
    // report 0 bytes moved.
    pty.CloseMaster();
    char buf[4];
    EXPECT_EQ(port.Read(buf, 4), -1);
    EXPECT_EQ(port.Readv(buf, 4), 0);
    EXPECT_EQ(port.Writev("y", 1), 0);
}

TEST_F(ComPortOnPty, HasNoModemLines)
{
    // The sentinel must survive the call: GetLineState writes nothing when it returns false.
    unsigned state = 12345;
    EXPECT_FALSE(port.GetLineState(&state));
    EXPECT_EQ(state, 12345u);
}

TEST_F(ComPortOnPty, ClosesOnceAndOpensAgain)
{
    EXPECT_EQ(port.Close(), 0);
    EXPECT_EQ(port.Close(), 0);
    ASSERT_EQ(port.Open(), 0);
    pty.WriteMaster("k");
    char c = 0;
    EXPECT_EQ(port.Readv(&c, 1), 1);
    EXPECT_EQ(c, 'k');
}

TEST(LogComPort, RecordsWhatCrossesARealSerialLine)
{
    PtyPair pty;
    LogComPort port(SerialSettings(pty.SlaveName(), 0));
    ASSERT_EQ(port.Open(), 0);
    ASSERT_EQ(port.Writev("AT\r", 3), 3);
    EXPECT_EQ(pty.ReadMaster(3, 1000), "AT\r");
    pty.WriteMaster("OK");
    char buf[2];
    ASSERT_EQ(port.Readv(buf, 2), 2);
    port.Close();

    // Each merged packet is rendered as its direction mark followed by its bytes.
    LogPortData& data = *port.GetData();
    ASSERT_TRUE(data.Merge());
    std::string traffic;
    for (const auto& packet : data.m_merged)
        traffic += (packet->m_direction == LOGPACKET_OUT ? ">" : "<") + std::string(packet->m_buffer.get(), packet->m_length);
    EXPECT_EQ(traffic, ">AT\r<OK");
}

TEST(ComPortAbort, EndsTheWaitInProgressOrTheNextOneOnly)
{
    for (const AbortedTransferCase& c : AbortedTransferCases()) {
        SCOPED_TRACE(c.name);
        PtyPair pty;
        SerialSettings settings(pty.SlaveName(), 0);
        // With a 60 s timeout, any wait under 10 s must be the abort's doing.
        settings.m_timeout = 60000;
        ComPort port(settings);
        ASSERT_EQ(port.Open(), 0);
        long long waitedMs = 0;
        const int moved = AbortedTransfer(port, c, &waitedMs);
        EXPECT_LT(waitedMs, 10000) << "the abort did not end the wait";
        EXPECT_LT(moved, c.transfer == PortTransfer::Readv ? 1 : kBlockedBytes);
        if (c.transfer == PortTransfer::Readv) {
            // The abort must not stay pending: a later Readv must still receive all four late
            // bytes.
            EXPECT_EQ(ReadvOfLateBytes(port, [&pty] { pty.WriteMaster("late"); }), 4) << "the abort stayed behind";
        }
    }
}

TEST(ComPortOpen, SaysWhyALineCannotBeUsed)
{
    PtyPair pty;
    ComPort holder(SerialSettings(pty.SlaveName(), 0));
    // The holder keeps the slave open, so the second port's Open fails with -1 and prints the
    // in-use message.
    ASSERT_EQ(holder.Open(), 0);
    ComPort second(SerialSettings(pty.SlaveName(), 0));
    testing::internal::CaptureStdout();
    EXPECT_EQ(second.Open(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Puerto " + pty.SlaveName() + " en uso por otro programa\n");
    holder.Close();

    // A pseudo-terminal has no parity.
    ComPort even(SerialSettings(pty.SlaveName(), SERIAL_PARITY_EVEN));
    testing::internal::CaptureStdout();
    EXPECT_EQ(even.Open(), -2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Puerto " + pty.SlaveName() + ": configuración de línea no admitida\n");
    // The same reasons for the message log, in the program's 8-bit text.
    EXPECT_EQ(second.OpenFailure(), "Puerto " + pty.SlaveName() + " en uso por otro programa");
    EXPECT_EQ(even.OpenFailure(), "Puerto " + pty.SlaveName() + ": configuraci\xF3n de l\xEDnea no admitida");
    // The message shows the device beside the name: COM200 becomes /dev/ttyS199.
    ComPort missing(SerialSettings("COM200", 0));
    testing::internal::CaptureStdout();
    EXPECT_EQ(missing.Open(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Puerto COM200 (/dev/ttyS199): no existe\n");
    EXPECT_EQ(missing.OpenFailure(), "Puerto COM200 (/dev/ttyS199): no existe");
    ASSERT_EQ(second.Open(), 0);
    EXPECT_EQ(second.OpenFailure(), "") << "a good open forgets the last failure";
}
