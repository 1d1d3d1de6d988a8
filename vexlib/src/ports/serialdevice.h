#ifndef VEXLIB_SERIALDEVICE_H
#define VEXLIB_SERIALDEVICE_H

#include "streams/timing.h"

#include <cstdint>
#include <string>

struct termios;

// How the line is driven. parity: 0 none, 1 odd, 2 even.
struct SerialLine
{
    int baud = 9600;
    int parity = 0;
    uint8_t dataBits = 8;
    uint8_t stopBits = 1;
    uint8_t rtscts = 0;
    uint8_t xonxoff = 0;
};

// The device a stored port name stands for: a name starting with "/" as it is, "COMn" (any case)
// /dev/ttyS(n-1), anything else unchanged.
std::string SerialDevicePath(const std::string& name);

// Turns t into a raw 8-bit-clean line with the given settings; false when a setting has no
// termios form (a baud rate without a speed constant, say).
bool MakeRawTermios(const SerialLine& line, termios* t);

// Whether t holds the line settings that MakeRawTermios(line) asked for: a device may accept a
// setting and quietly keep its own (a pseudo-terminal has no parity and always 8 data bits).
bool TermiosHasLine(const SerialLine& line, const termios& t);

// A serial device opened exclusively, raw and non-blocking. Exclusive also against root and
// against other programs: besides the terminal's exclusive mode, which root may pass, the device
// holds an advisory lock, which nobody else can take while this one is open.
class SerialDevice
{
public:
    SerialDevice() {}
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;
    ~SerialDevice() { CloseDevice(); }

    // 0; -1 the device did not open (InUse() tells when another holder is the reason); -2 it
    // refused the line settings or did not take them all (not a terminal, say).
    int OpenDevice(const std::string& name, const SerialLine& line);
    // The last OpenDevice failed because another program (or instance) holds the device.
    bool InUse() const { return m_inUse; }
    // The system's error code (errno) of the last OpenDevice that failed to open the device; 0
    // after a good one, or when the device opened but did not take the line settings.
    int OpenError() const { return m_openError; }
    // Closes the device when it is open; 0. Output still queued gets a short time to leave.
    int CloseDevice();
    bool IsOpen() const { return m_fd >= 0; }
    // How long Write waits for the device to take the bytes.
    void SetWriteTimeout(int ms) { m_writeTimeout = ms; }
    // From any thread: the wait in progress (Write, Readv, Writev) ends at once, or the next one
    // when none is running; it still makes its first attempt.
    void Abort() { m_abort.Raise(); }
    void ClearAbort() { m_abort.Take(); }

    // What has arrived, at most len; 0 when nothing; -1 on an error or once the line hung up.
    int Read(char* buf, int len);
    // The count the device took within the write timeout (0 when it took none); -1 on an error
    // before any byte was taken.
    int Write(const char* buf, int len);
    // 0 and the LINE_* bits, or -1.
    int GetLineState(unsigned* state);

    // Repeat Read or Write until len bytes have moved, the armed timeout has fired (tested
    // before each attempt), an attempt fails or an abort comes, pausing 1 ms after an empty
    // attempt. Return the count moved.
    int Readv(char* buf, int len, const OneShotTimeout& timeout);
    int Writev(const char* buf, int len, const OneShotTimeout& timeout);

private:
    int WriteUntil(const char* buf, int len, const OneShotTimeout& timeout);

    int m_fd = -1;
    int m_writeTimeout = 5000;
    bool m_inUse = false;
    int m_openError = 0;
    AbortRequest m_abort;
};

#endif
