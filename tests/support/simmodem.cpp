/*
 * Simulates a modem that answers what the program writes. Hear takes each write and returns the
 * modem's reply. AttachTo wires Hear to a ScriptedPort so replies come back through Deliver and
 * DCD follows the carrier. In command mode, characters collect until CR, then the line is echoed
 * and executed. Once on line, bytes go to onData.
 */
#include "simmodem.h"

#include "ports/linestate.h"
#include "scriptedport.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Result(const std::string& word)
{
    return "\r\n" + word + "\r\n";
}

}

std::string SimModem::Hear(const std::string& bytes)
{
    if (!powered)
        return "";
    // The escape counts only as a whole write of exactly "+++". It is recorded even in command
    // mode but answered only when on line.
    if (bytes == "+++") {
        m_commands.push_back(bytes);
        if (!m_online)
            return "";
        m_online = false;
        return Result("OK");
    }
    if (m_online)
        return onData ? onData(bytes) : "";
    std::string out;
    for (char c : bytes) {
        // LF is dropped, and a line without CR carries over between writes: "AT" and then "Z\r"
        // runs ATZ.
        if (c == '\n')
            continue;
        if (c != '\r') {
            m_line += c;
            continue;
        }
        std::string line;
        line.swap(m_line);
        if (echo)
            out += line + '\r';
        out += Execute(line);
    }
    return out;
}

std::string SimModem::Execute(const std::string& line)
{
    std::string command = line;
    // Upper-casing lets "atz" match; text before "AT" is cut, so "xatd1" runs as "ATD1". A line
    // with no AT is neither recorded nor answered.
    std::transform(command.begin(), command.end(), command.begin(), [](unsigned char c) { return std::toupper(c); });
    const size_t at = command.find("AT");
    if (at == std::string::npos)
        return "";
    command.erase(0, at);
    m_commands.push_back(command);
    if (command.compare(0, 3, "ATZ") == 0)
        return Result(resetReply == Reply::Ok ? "OK" : "ERROR");
    if (command.compare(0, 3, "ATD") == 0) {
        switch (dialOutcome) {
        case DialOutcome::Connect:
            m_carrier = m_online = true;
            return Result("CONNECT");
        case DialOutcome::NoCarrier: return Result("NO CARRIER");
        case DialOutcome::Busy: return Result("BUSY");
        // Silence sends nothing, so the program's wait for a result times out.
        case DialOutcome::Silence: return "";
        }
    }
    // ATH drops the carrier; it and any other command not handled above are answered OK.
    if (command.compare(0, 3, "ATH") == 0)
        m_carrier = m_online = false;
    else if (command.compare(0, 4, "ATE0") == 0)
        echo = false;
    else if (command.compare(0, 4, "ATE1") == 0)
        echo = true;
    return Result("OK");
}

void SimModem::AttachTo(ScriptedPort& port)
{
    // The lambdas hold this and port by reference, so both must outlive the port's use of them.
    port.onWrite = [this, &port](const std::string& bytes) { port.Deliver(Hear(bytes)); };
    port.lineState = [this](unsigned* state) {
        *state = m_carrier ? LINE_DCD : 0;
        return true;
    };
}
