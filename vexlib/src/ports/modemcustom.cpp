#include "ports/modemcustom.h"

#include "ports/linestate.h"
#include "streams/progress.h"

namespace {

// No answer of a modem comes near this; a longer line is noise.
const int kMaxLineBytes = 256;

// An empty pattern (a blank setting) matches nothing.
bool Contains(const std::string& text, const std::string& pattern)
{
    return !pattern.empty() && text.find(pattern) != std::string::npos;
}

}

void ModemDescription::Dump() const
{
    std::string text;
    if (!m_init.empty())
        text += "\nInit:" + m_init[0];
    if (m_init.size() > 1)
        text += "\nConf:" + m_init[1];
    if (!m_hangup.empty())
        text += "\nHangup:" + m_hangup[0];
    if (!m_answer.empty())
        text += "\nAnswer:" + m_answer[0];
    text += "\nDial:" + m_dialPrefix + "\nDial Suffix:" + m_dialSuffix + "\nOkay: " + m_ok + "\nConnect: " + m_connect +
            "\nError: " + m_error + "\nBusy: " + m_busy + "\nVoice: " + m_voice + "\nNoCarrier: " + m_noCarrier +
            "\nNoDialTone: " + m_noDialTone + "\nRing: " + m_ring;
    PrintProgress(text);
}

CustomModem::CustomModem(boost::shared_ptr<ComInterface> port, const ModemDescription& description,
                         Clock& clock)
    : m_description(description), m_port(port), m_clock(clock)
{
}

int CustomModem::Open()
{
    // The abort is never cleared here: one asked before or during the reset and initialisation
    // stops this attempt. The dial takes it.
    if (m_port->Open() < 0) {
        PrintProgress("Error al abrir puerto\n");
        return -1;
    }
    PrintProgress("Abriendo conexión\n");
    m_description.Dump();
    std::string answer;
    SendCommand(m_description.m_reset, &answer, true);
    PrintProgress("Procesando comando " + m_description.m_reset + "\n");
    if (Contains(answer, m_description.m_ok)) {
        for (size_t i = 0; i < m_description.m_init.size() && !m_abort.Raised(); ++i)
            SendCommand(m_description.m_init[i], nullptr, true);
        if (Dial())
            return 1;
    }
    if (m_abort.Take())
        PrintProgress("\nAbortado.");
    m_port->Close();
    return -1;
}

int CustomModem::Close()
{
    Hangup();
    return m_port->Close();
}

void CustomModem::Abort()
{
    // One notice for each abort the user asks for, however often it is passed on.
    const bool standing = m_abort.Raise();
    m_port->Abort();
    if (!standing)
        PrintProgress("\nAbortando...");
}

void CustomModem::ClearAbort()
{
    m_abort.Take();
    m_port->ClearAbort();
}

int CustomModem::WriteString(const std::string& text)
{
    return m_port->Writev(text.data(), static_cast<int>(text.size()));
}

bool CustomModem::ReadLine(std::string* line, const OneShotTimeout* deadline)
{
    line->clear();
    // Skipped line ends count too: a modem that sends nothing else still ends the read.
    for (int count = 0; count < kMaxLineBytes; ++count) {
        char c = 0;
        // The abort is looked at after the read, which it ends at once, so that the serial
        // line does not keep it for a later read.
        if ((deadline && deadline->Fired()) || m_port->Readv(&c, 1) < 1 || m_abort.Raised())
            return false;
        if (line->empty() && (c == '\r' || c == '\n'))
            continue;
        line->push_back(c);
        if (c == '\r')
            return true;
    }
    return false;
}

bool CustomModem::SendCommand(const std::string& command, std::string* answer, bool skipEcho)
{
    WriteString(command);
    std::string line;
    ReadLine(&line);
    if (skipEcho && line == command)
        ReadLine(&line);
    if (answer)
        *answer = line;
    return true;
}

bool CustomModem::Dial()
{
    m_connected = false;
    if (!m_dial)
        return false;
    OneShotTimeout timer(m_clock);
    if (!m_abort.Raised()) {
        WriteString(m_description.m_dialPrefix + m_phoneNumber + m_description.m_dialSuffix);
        timer.Start(m_description.m_timeout);
        while (!m_connected && !timer.Fired() && !m_abort.Raised()) {
            std::string line;
            ReadLine(&line, &timer);
            if (Contains(line, m_description.m_noCarrier)) {
                PrintProgress("NO CARRIER\n");
                break;
            }
            if (IsCarrierDetected())
                m_connected = true;
        }
    }
    // An abort that meets the carrier still ends the attempt: the user gave up on it.
    if (m_abort.Take()) {
        m_connected = false;
        PrintProgress("\nAbortado.");
    }
    if (timer.Fired())
        PrintProgress("\nTimeout.");
    if (!m_connected)
        m_port->Close();
    timer.Stop();
    return m_connected;
}

void CustomModem::Hangup()
{
    // The modem takes "+++" as an escape only after a second of silence, and before one.
    Sleep(1000);
    WriteString("+++");
    Sleep(1000);
    for (const std::string& command : m_description.m_hangup)
        SendCommand(command, nullptr, true);
    Sleep(1000);
}

bool CustomModem::IsCarrierDetected()
{
    LineStateSource* lines = dynamic_cast<LineStateSource*>(m_port.get());
    unsigned state = 0;
    return lines && lines->GetLineState(&state) && (state & LINE_DCD);
}
