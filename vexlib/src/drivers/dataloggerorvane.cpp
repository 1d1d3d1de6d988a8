#include "drivers/dataloggerorvane.h"

#include "drivers/dataloggerlines.h"
#include "ports/cominterface.h"
#include "streams/stringhelpers.h"

#include <algorithm>

namespace {

const int TRIM_LINE = TRIM_LEFT | TRIM_RIGHT | TRIM_CRLF;
// The prompt is looked for as long as seven bursts wait for it.
const int kSearchMs = 7 * BURST_WAIT_MS;
const int kReplyAttempts = 3;
const char kNoValueReply[] = "---";
const char kPrompts[] = "*#";
const char kLineEnds[] = "\r\n";
// Disconnecting waits this long at most for the station.
const int kGoodbyeMs = 400;

// Whether a scan for a float would convert anything: a digit, or a point and a digit, after
// blanks and a sign.
bool ReadsAsNumber(const std::string& token)
{
    size_t i = token.find_first_not_of(" \t\r\n\v\f");
    if (i == std::string::npos)
        return false;
    if (token[i] == '+' || token[i] == '-')
        ++i;
    if (i < token.size() && token[i] == '.')
        ++i;
    return i < token.size() && token[i] >= '0' && token[i] <= '9';
}

// The year of a two-digit DATE reply: 1-99 in this century, 0 and below in the next one. A
// longer year is not understood and gives 1/1/2001.
void ApplyYearRule(int date[3])
{
    if (date[2] > 99) {
        date[0] = 1;
        date[1] = 1;
        date[2] = 2001;
    } else {
        date[2] += date[2] >= 1 ? 2000 : 2100;
    }
}

} // namespace

std::atomic<char> DataloggerOrvane::s_terminalPrompt{'*'};

DataloggerOrvane::DataloggerOrvane(ComInterface* port, Clock& clock)
    : m_port(port),
      m_commandWords{"INPUTVAL", "INPUTNAME", "INPUTUNIT", "NINPUTS", "DATE",    "TIME",     "ECHO",   "RESET",
                     "PROGSTAT", "RETRIEVE",  "NODELIST",  "CONFIG",  "NODEINFO", "CHINFO",  "VERBOSE", "CONNECT",
                     "DISCONNECT", "RETC",    "ERASE",     "STORC",   "MEMDUMP", "RETNET",   "RETDESC", "SETCAL",
                     "GETCAL",   "STORENDC",  "DINFO",     "DRESET",  "LOG",     "EXIT"},
      m_link(port, clock, m_abort)
{
}

bool DataloggerOrvane::SendLine(std::string text)
{
    return SendCommandLine(m_port, text);
}

bool DataloggerOrvane::ReadReply(std::string* reply, bool trim, int attempts)
{
    // A reply that does not come whole leaves the rest of it on the line.
    if (m_link.ReadText(reply, kPrompts, kLineEnds, attempts) != LINE_OK) {
        m_synced = false;
        return false;
    }
    if (trim)
        *reply = Trim(*reply, TRIM_LINE);
    return true;
}

bool DataloggerOrvane::ExecCommand(int word, const std::string& args, std::string* reply, bool trim)
{
    std::string line = m_commandWords[word];
    if (!args.empty())
        line += " " + args;
    return SendLine(line) && ReadReply(reply, trim, kReplyAttempts);
}

bool DataloggerOrvane::SetUp(int word, const std::string& args)
{
    const int64_t sentAt = m_link.Now();
    std::string reply;
    if (!ExecCommand(word, args, &reply, false))
        return false;
    m_link.NoteAnswer(sentAt);
    return true;
}

char DataloggerOrvane::Synchronise()
{
    const char c = m_link.FindPrompt(kPrompts, kSearchMs);
    if (c == 0)
        return 0;
    m_link.Drain(0);
    if (!SetUp(W_ECHO, "OFF") || !SetUp(W_VERBOSE, "OFF"))
        return 0;
    m_synced = true;
    return c;
}

bool DataloggerOrvane::CheckPrompt(char expected)
{
    // No prompt is looked for in what a line that does not fall quiet brings.
    if (m_abort || !m_link.DrainBeforeCommand(m_synced))
        return false;
    char c = m_synced ? m_link.WakePrompt(kPrompts) : 0;
    if (c == 0)
        c = Synchronise();
    if (c == 0) {
        m_synced = false;
        return false;
    }
    m_mode = c;
    std::string reply;
    if (c == expected)
        return true;
    if (!ExecCommand(c == kConfigPrompt ? W_EXIT : W_CONFIG, "", &reply, false))
        return false;
    m_mode = expected;
    return true;
}

int DataloggerOrvane::Connect()
{
    // A new link: nothing of an earlier one (lost without a Disconnect) holds.
    m_synced = false;
    m_link.ForgetAnswers();
    if (m_abort || m_port->Open() < 0)
        return 1;
    if (CheckPrompt(kNormalPrompt) && !m_abort)
        return 0;
    m_port->Close();
    m_synced = false;
    return 1;
}

// Bounded whatever the link does: a station that stands at a known prompt is told EXIT at once
// (twice from configuration mode); one in an unknown state gets one CR and a short wait.
int DataloggerOrvane::Disconnect()
{
    const int64_t deadline = m_link.Now() + kGoodbyeMs;
    char mode = m_synced ? m_mode : 0;
    if (!m_abort && mode == 0 && m_port->Writev("\r", 1) == 1)
        mode = m_link.AwaitPrompt(kPrompts, kGoodbyeMs);
    if (!m_abort && mode == kConfigPrompt && SendLine(m_commandWords[W_EXIT])) {
        // Lines are taken in order: the second EXIT goes out even when this answer is late.
        m_link.AwaitPrompt("*", static_cast<int>(std::max<int64_t>(deadline - m_link.Now(), 1)));
        mode = kNormalPrompt;
    }
    if (!m_abort && mode == kNormalPrompt && SendLine(m_commandWords[W_EXIT]))
        m_link.Drain(DRAIN_PAUSE_MS, static_cast<int>(std::max<int64_t>(deadline - m_link.Now(), 1)));
    m_port->Close();
    m_synced = false;
    return 1;
}

void DataloggerOrvane::Abort()
{
    m_abort = true;
    // Also after connecting: a write the station holds back (flow control) would otherwise wait
    // out the port's whole timeout.
    m_port->Abort();
}

void DataloggerOrvane::ClearAbort()
{
    m_abort = false;
    m_port->ClearAbort();
}

bool DataloggerOrvane::Command(char mode, int word, const std::string& args, std::string* reply)
{
    return CheckPrompt(mode) && ExecCommand(word, args, reply, true);
}

bool DataloggerOrvane::ListCommand(char mode, int word, const std::string& args, std::vector<std::string>* tokens)
{
    std::string reply;
    if (!CheckPrompt(mode) || !ExecCommand(word, args, &reply, false))
        return false;
    *tokens = ReplyTokens(reply);
    return true;
}

bool DataloggerOrvane::GetInputValue(int input, float* value)
{
    std::string reply;
    if (!Command(kNormalPrompt, W_INPUTVAL, IntToString(input), &reply))
        return false;
    if (reply != kNoValueReply)
        *value = StringToFloat(reply);
    return true;
}

bool DataloggerOrvane::GetInputName(int input, std::string* name)
{
    return Command(kNormalPrompt, W_INPUTNAME, IntToString(input), name);
}

bool DataloggerOrvane::GetInputUnit(int input, std::string* unit)
{
    return Command(kNormalPrompt, W_INPUTUNIT, IntToString(input), unit);
}

bool DataloggerOrvane::GetNumInputs(int* count)
{
    std::string reply;
    if (!Command(kNormalPrompt, W_NINPUTS, "", &reply))
        return false;
    *count = StringToInt(reply);
    return true;
}

bool DataloggerOrvane::GetProgramStatus(int* status)
{
    std::string reply;
    if (!Command(kNormalPrompt, W_PROGSTAT, "", &reply))
        return false;
    *status = ProgramStatusFromReply(reply);
    return true;
}

bool DataloggerOrvane::Reset()
{
    std::string reply;
    return Command(kNormalPrompt, W_RESET, "", &reply) && !IsRefusal(reply);
}

bool DataloggerOrvane::Erase()
{
    std::string reply;
    return Command(kNormalPrompt, W_ERASE, "", &reply) && !IsRefusal(reply);
}

bool DataloggerOrvane::SetNewDataCursor(unsigned position)
{
    std::string reply;
    return Command(kNormalPrompt, W_RETC, UIntToString(position), &reply) && !IsRefusal(reply);
}

bool DataloggerOrvane::GetNewDataCursor(unsigned* position)
{
    std::string reply;
    if (!Command(kNormalPrompt, W_RETC, "", &reply))
        return false;
    *position = StringToUInt(reply);
    return true;
}

bool DataloggerOrvane::GetStoreCursor(unsigned* position)
{
    std::string reply;
    if (!Command(kNormalPrompt, W_STORC, "", &reply))
        return false;
    *position = StringToUInt(reply);
    return true;
}

bool DataloggerOrvane::GetInputValues(std::vector<float>* values)
{
    std::vector<std::string> tokens;
    if (!ListCommand(kNormalPrompt, W_INPUTVAL, "", &tokens))
        return false;
    values->clear();
    for (const std::string& t : tokens)
        values->push_back(ReadsAsNumber(t) ? StringToFloat(t) : NO_INPUT_VALUE); // "-" has no value
    return true;
}

bool DataloggerOrvane::GetInputNames(std::vector<std::string>* names)
{
    return ListCommand(kNormalPrompt, W_INPUTNAME, "", names);
}

bool DataloggerOrvane::GetInputUnits(std::vector<std::string>* units)
{
    return ListCommand(kNormalPrompt, W_INPUTUNIT, "", units);
}

bool DataloggerOrvane::GetDateTime(int* day, int* month, int* year, int* hour, int* minute, int* second)
{
    if (!CheckPrompt(kNormalPrompt))
        return false;
    // A reading that cannot exist fails rather than reaching the clock dialog.
    std::string reply;
    const bool dateOk = ExecCommand(W_DATE, "", &reply, true) && ReadDateReply(reply, ApplyYearRule, day, month, year);
    // The time is asked for even when the date failed.
    const bool timeOk = ExecCommand(W_TIME, "", &reply, true) && ReadTimeReply(reply, hour, minute, second);
    return dateOk && timeOk;
}

bool DataloggerOrvane::SetDateTime(int day, int month, int year, int hour, int minute, int second)
{
    if (!CheckPrompt(kNormalPrompt))
        return false;
    std::string reply;
    const bool dateOk =
        ExecCommand(W_DATE, IntToString(day) + "/" + IntToString(month) + "/" + IntToString(year), &reply, true) &&
        !IsRefusal(reply);
    const bool timeOk =
        ExecCommand(W_TIME, IntToString(hour) + ":" + IntToString(minute) + ":" + IntToString(second), &reply, true) &&
        !IsRefusal(reply);
    return dateOk && timeOk;
}
