/*
 * Drives a datalogger link over a SerialDevice. Open turns the stored settings into a line record,
 * opens the device, and keeps a failure text for OpenFailure and standard output. The transfers
 * pass straight to the device, and the waiting ones are bounded by the settings' timeout.
 */
#include "ports/comport.h"

#include "streams/cp1252.h"
#include "streams/progress.h"

#include <algorithm>
#include <cerrno>
#include <iterator>

SerialLine ComPort::ApplySettings(const SerialSettings& settings)
{
    // A rate not in this list falls back to 9600, which is not listed itself but reaches the same
    // value through that fallback.
    static const int rates[] = {150, 300, 600, 1200, 2400, 4800, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
    const int flow = settings.m_flags & SERIAL_FLOW_MASK;
    const int parity = settings.m_flags & SERIAL_PARITY_MASK;
    SerialLine line;
    line.rtscts = flow == SERIAL_FLOW_RTSCTS;
    line.xonxoff = flow == SERIAL_FLOW_XONXOFF;
    // The parity bits 0x40 give 1 and 0x50 give 2; any other value under the mask gives 0.
    line.parity = parity == SERIAL_PARITY_ODD ? 1 : parity == SERIAL_PARITY_EVEN ? 2 : 0;
    line.dataBits = (settings.m_flags & SERIAL_SEVEN_DATA_BITS) ? 7 : 8;
    line.stopBits = (settings.m_flags & SERIAL_TWO_STOP_BITS) ? 2 : 1;
    const bool listed = std::find(std::begin(rates), std::end(rates), settings.m_baud) != std::end(rates);
    line.baud = listed ? settings.m_baud : 9600;
    return line;
}

int ComPort::Open()
{
    // The line record is rebuilt on every Open, so settings changed since the last one take
    // effect.
    m_dcs = ApplySettings(m_settings);
    m_serial.SetWriteTimeout(m_settings.m_timeout);
    const int result = m_serial.OpenDevice(m_settings.m_device, m_dcs);
    // A success clears any text left by an earlier failure.
    m_openFailure = result < 0 ? FailureText(result) : std::string();
    if (!m_openFailure.empty())
        PrintProgress(std::string(Cp1252ToWx(m_openFailure + "\n").utf8_str()));
    return result;
}

std::string ComPort::FailureText(int result) const
{
    // The device name as stored, and what it stands for when that differs ("COM1").
    std::string port = "Puerto " + m_settings.m_device;
    const std::string path = SerialDevicePath(m_settings.m_device);
    if (path != m_settings.m_device)
        port += " (" + path + ")";
    // A device held by another program is reported before the result code is looked at, so that
    // case wins over -2.
    if (m_serial.InUse())
        return port + " en uso por otro programa";
    if (result == -2)
        return port + ": configuraci\xF3n de l\xEDnea no admitida";
    // The device's errno picks the wording; an unlisted code is shown as a number.
    switch (m_serial.OpenError()) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return port + ": no existe";
    case EACCES:
    case EPERM:
        return port + ": sin permiso de acceso";
    default:
        return port + ": no se puede abrir (error " + std::to_string(m_serial.OpenError()) + ")";
    }
}

int ComPort::Close()
{
    return m_serial.CloseDevice();
}

int ComPort::Read(char* buf, int len)
{
    return m_serial.Read(buf, len);
}

int ComPort::Write(const char* buf, int len)
{
    return m_serial.Write(buf, len);
}

int ComPort::Readv(char* buf, int len)
{
    // A fresh timeout for each call gives every Readv the full m_timeout, 5000 ms by default.
    OneShotTimeout timeout;
    timeout.Start(m_settings.m_timeout);
    return m_serial.Readv(buf, len, timeout);
}

int ComPort::Writev(const char* buf, int len)
{
    // Writes are bounded the same way, so each call gets its own full timeout.
    OneShotTimeout timeout;
    timeout.Start(m_settings.m_timeout);
    return m_serial.Writev(buf, len, timeout);
}

void ComPort::Sleep(int ms)
{
    SleepMs(ms);
}

bool ComPort::GetLineState(unsigned* state)
{
    return m_serial.GetLineState(state) == 0;
}
