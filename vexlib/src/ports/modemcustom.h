#ifndef VEXLIB_MODEMCUSTOM_H
#define VEXLIB_MODEMCUSTOM_H

#include "ports/cominterface.h"
#include "streams/timing.h"

#include <boost/shared_ptr.hpp>
#include <string>
#include <vector>

// The commands an AT modem is driven with and the answers it gives. Commands are written as
// stored (CR included); answers are looked for as substrings.
struct ModemDescription
{
    int m_timeout = 60000; // how long a dial waits for the carrier, ms
    std::string m_friendlyName;
    std::string m_model;
    std::string m_reset = "ATZ\r";
    std::vector<std::string> m_init = {"ATZ\r", "ATE1Q0M1X1V1S6=3\r"};
    std::vector<std::string> m_answer = {"ATA\r"};
    std::vector<std::string> m_hangup = {"ATH0\r"};
    std::string m_dialPrefix = "ATD";
    std::string m_dialSuffix = "\r";
    std::string m_ok = "OK";
    std::string m_connect = "CONNECT";
    std::string m_error = "ERROR";
    std::string m_busy = "BUSY";
    std::string m_voice = "VOICE";
    std::string m_noCarrier = "NO CARRIER";
    std::string m_noDialTone = "NO DIAL";
    std::string m_ring = "RING";

    // Lists the commands and answers on standard output.
    void Dump() const;
};

// A GSM modem on a serial port: Open resets it, initialises it and dials the number; the carrier
// detect line tells when the call is through. Then the data passes unchanged. Progress lines go to
// standard output.
class CustomModem : public ComBase
{
public:
    // port must be able to read its modem lines (a LineStateSource) for a call to get through.
    // clock times the dial.
    CustomModem(boost::shared_ptr<ComInterface> port, const ModemDescription& description,
                Clock& clock = SystemClock());

    // 1 connected, -1 failed (the inner port is then closed).
    int Open() override;
    int Close() override;
    int Status() override { return 0; }
    int Read(char* buf, int len) override { return m_port->Read(buf, len); }
    int Write(const char* buf, int len) override { return m_port->Write(buf, len); }
    int Readv(char* buf, int len) override { return m_port->Readv(buf, len); }
    int Writev(const char* buf, int len) override { return m_port->Writev(buf, len); }
    void Sleep(int ms) override { m_port->Sleep(ms); }
    // From any thread: the Open in progress (or the next one) gives up, and so does the wait of
    // the serial line under it.
    void Abort() override;
    void ClearAbort() override;
    // The serial line's: the modem's own answers go to standard output.
    std::string OpenFailure() const override { return m_port->OpenFailure(); }

    int WriteString(const std::string& text);
    // One answer line up to its CR, leading CR and LF skipped; false when the line ended early:
    // a silence, a line longer than any answer (what came so far is kept), the deadline, when
    // one is given, or an abort.
    bool ReadLine(std::string* line, const OneShotTimeout* deadline = nullptr);
    // Always true.
    bool SendCommand(const std::string& command, std::string* answer, bool skipEcho);
    void Hangup();
    bool Dial();
    bool IsCarrierDetected();

    // Set by whoever builds the link, before Open.
    std::string m_phoneNumber;
    bool m_dial = false;

private:
    ModemDescription m_description;
    boost::shared_ptr<ComInterface> m_port;
    Clock& m_clock;
    bool m_connected = false;
    AbortRequest m_abort;
};

#endif
