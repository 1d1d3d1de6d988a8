#ifndef VEXLIB_COMPORT_H
#define VEXLIB_COMPORT_H

#include "ports/cominterface.h"
#include "ports/linestate.h"
#include "ports/serialdevice.h"

// A datalogger link over a serial device.
class ComPort : public ComBase, public LineStateSource
{
public:
    ComPort() {}
    ComPort(const std::string& device, int flags) : m_settings(device, flags) {}
    explicit ComPort(const SerialSettings& settings) : m_settings(settings) {}

    // 0, or -1 the device did not open (another program holding it included), -2 it refused
    // or did not take the line settings. The reason goes to standard output and OpenFailure.
    int Open() override;
    int Close() override;
    int Status() override { return 0; }
    int Read(char* buf, int len) override;
    int Write(const char* buf, int len) override;
    int Readv(char* buf, int len) override;
    int Writev(const char* buf, int len) override;
    void Sleep(int ms) override;
    // From any thread: a Readv, Writev or Write that waits ends at once (or the next one does).
    void Abort() override { m_serial.Abort(); }
    void ClearAbort() override { m_serial.ClearAbort(); }
    bool GetLineState(unsigned* state) override;
    std::string OpenFailure() const override { return m_openFailure; }

    // The line record that the settings' flags and baud rate ask for.
    static SerialLine ApplySettings(const SerialSettings& settings);

protected:
    // Why an Open that returned result failed.
    std::string FailureText(int result) const;

    SerialSettings m_settings;
    SerialDevice m_serial;
    SerialLine m_dcs;
    std::string m_openFailure;
};

#endif
