#ifndef TESTS_SIMMODEM_H
#define TESTS_SIMMODEM_H

#include <functional>
#include <string>
#include <vector>

class ScriptedPort;

// A simulated Hayes modem with verbose answers ("\r\nOK\r\n"). In command mode it echoes each
// command line (CR included) when echo is on and answers it; after CONNECT it is on line with
// the carrier up until a write of exactly "+++" (the escape) brings it back to command mode.
class SimModem
{
public:
    enum class Reply { Ok, Error };
    enum class DialOutcome { Connect, NoCarrier, Busy, Silence };

    // Switched off: hears nothing, says nothing.
    bool powered = true;
    bool echo = true;
    // The answer to ATZ; every other command but ATD and ATH is answered OK.
    Reply resetReply = Reply::Ok;
    DialOutcome dialOutcome = DialOutcome::Connect;
    // Bytes that reach the far end while on line; what it returns comes back.
    std::function<std::string(const std::string&)> onData;

    // Takes the bytes the program wrote and returns what the modem sends back.
    std::string Hear(const std::string& bytes);
    bool Carrier() const { return m_carrier; }
    // The command lines heard, without CR ("ATZ", "ATD600123456", "+++").
    const std::vector<std::string>& Commands() const { return m_commands; }

    // The modem hears the port's writes, answers through it and drives its carrier line.
    void AttachTo(ScriptedPort& port);

private:
    std::string Execute(const std::string& line);

    std::string m_line;
    std::vector<std::string> m_commands;
    bool m_carrier = false;
    bool m_online = false;
};

#endif
