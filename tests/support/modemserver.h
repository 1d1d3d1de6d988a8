#ifndef TESTS_MODEMSERVER_H
#define TESTS_MODEMSERVER_H

#include "ports/logcomport.h"
#include "simmodem.h"
#include "simtime.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class PtyPair;
class SimStation;

// A simulated GSM modem on a pseudo-terminal, served in real time from a thread of its own: the
// program opens SlaveName() as the modem's serial device. While a call is through, what the
// program sends reaches the station behind the modem (when there is one) and the station's
// answers come back.
class ModemServer
{
public:
    // station may be null: a modem whose calls reach nobody. It is the server's while it runs.
    explicit ModemServer(SimStation* station = nullptr);
    ~ModemServer();
    ModemServer(const ModemServer&) = delete;
    ModemServer& operator=(const ModemServer&) = delete;

    // Set up the modem (dial outcome, echo...) before Start; look at it after Stop.
    SimModem& Modem() { return m_modem; }
    // false with a message when no pseudo-terminal can be had.
    bool Start(std::string* error);
    void Stop();

    const std::string& SlaveName() const { return m_slaveName; }
    // The carrier line, readable from any thread.
    bool Carrier() const { return m_carrier; }

private:
    void Run();
    SimTime Now() const;

    SimModem m_modem;
    SimStation* const m_station;
    std::unique_ptr<PtyPair> m_pty;
    std::string m_slaveName;
    std::atomic<bool> m_carrier{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    const int64_t m_start;
};

// The serial line under a GSM modem, reporting the carrier of a simulated modem: a
// pseudo-terminal has no modem lines of its own.
class SimModemLine : public LogComPort
{
public:
    SimModemLine(const SerialSettings& settings, const ModemServer& modem)
        : LogComPort(settings), m_modem(modem)
    {
    }
    bool GetLineState(unsigned* state) override;

private:
    const ModemServer& m_modem;
};

#endif
