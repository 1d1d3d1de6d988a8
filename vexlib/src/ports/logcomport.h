#ifndef VEXLIB_LOGCOMPORT_H
#define VEXLIB_LOGCOMPORT_H

#include "ports/comport.h"
#include "ports/logportdata.h"

#include <boost/shared_ptr.hpp>
#include <utility>

// A serial port that records its own traffic. The line under the GSM modem is one, because the
// modem reads the carrier through the serial port itself: LogComPort is LogSerialPort<ComPort>.
template <class SerialPort>
class LogSerialPort : public SerialPort
{
public:
    template <class... Args>
    explicit LogSerialPort(Args&&... args)
        : SerialPort(std::forward<Args>(args)...), m_data(new LogPortData)
    {
    }

    boost::shared_ptr<LogPortData> GetData() const { return m_data; }

    int Read(char* buf, int len) override
    {
        return m_data->Recorded(LOGPACKET_IN, buf, SerialPort::Read(buf, len));
    }
    int Write(const char* buf, int len) override
    {
        return m_data->Recorded(LOGPACKET_OUT, buf, SerialPort::Write(buf, len));
    }
    int Readv(char* buf, int len) override
    {
        return m_data->Recorded(LOGPACKET_IN, buf, SerialPort::Readv(buf, len));
    }
    int Writev(const char* buf, int len) override
    {
        return m_data->Recorded(LOGPACKET_OUT, buf, SerialPort::Writev(buf, len));
    }

private:
    boost::shared_ptr<LogPortData> m_data;
};

class LogComPort : public LogSerialPort<ComPort>
{
public:
    LogComPort() {}
    explicit LogComPort(const SerialSettings& settings) : LogSerialPort<ComPort>(settings) {}
};

#endif
