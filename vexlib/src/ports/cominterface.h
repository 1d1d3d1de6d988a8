#ifndef VEXLIB_COMINTERFACE_H
#define VEXLIB_COMINTERFACE_H

#include <string>

// A byte link to a datalogger. Lengths are byte counts, times milliseconds.
class ComInterface
{
public:
    virtual void Release() = 0;
    // Below 0 is a failure, 0 or more a success.
    virtual int Open() = 0;
    virtual int Close() = 0;
    virtual int Status() = 0;
    // Does not wait: what has arrived (at most len), 0 when nothing, below 0 on a device error.
    virtual int Read(char* buf, int len) = 0;
    // One attempt: the bytes written, below 0 on a device error.
    virtual int Write(const char* buf, int len) = 0;
    // Until len bytes moved or the port's timeout ran out; never negative.
    virtual int Readv(char* buf, int len) = 0;
    virtual int Writev(const char* buf, int len) = 0;
    virtual void Sleep(int ms) = 0;
    // May come from another thread; only asks the operation in progress to give up.
    virtual void Abort() = 0;
    // Forgets an abort that no wait has taken: the request it was made for is over, and the
    // next one must not give up because of it.
    virtual void ClearAbort() {}
    // Why the last Open failed, for the technician (Windows-1252 text); empty after a good Open,
    // an abort, or a failure that has no reason to give.
    virtual std::string OpenFailure() const { return std::string(); }
    virtual ~ComInterface() {}
};

class ComBase : public ComInterface
{
public:
    void Release() override { delete this; }
    void Abort() override {}
};

enum
{
    SERIAL_FLOW_MASK = 0x03,
    SERIAL_FLOW_RTSCTS = 2,
    SERIAL_FLOW_XONXOFF = 3,
    SERIAL_TWO_STOP_BITS = 0x04,
    SERIAL_SEVEN_DATA_BITS = 0x08,
    SERIAL_PARITY_MASK = 0x70,
    SERIAL_PARITY_ODD = 0x40,
    SERIAL_PARITY_EVEN = 0x50,
};

struct SerialSettings
{
    std::string m_device = "COM1";
    int m_flags = 0;
    int m_timeout = 5000;
    int m_baud = 9600;

    SerialSettings() {}
    SerialSettings(const std::string& device, int flags) : m_device(device), m_flags(flags) {}
};

#endif
