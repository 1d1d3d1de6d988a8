#include "drivers/dataloggerselvio.h"

#include "decoders/selviobinparser.h"
#include "drivers/dataloggerlines.h"
#include "ports/cominterface.h"
#include "streams/blockoutstream.h"
#include "streams/crc16.h"
#include "streams/streams.h"
#include "streams/stringhelpers.h"

#include <algorithm>
#include <climits>

namespace {

const char kPrompt = '*';
const char kCr = '\r';
const char kLf = '\n';
const char kEsc = 0x1B;
const int kTrimReply = TRIM_LEFT | TRIM_RIGHT | TRIM_CRLF;
const char kNoValue[] = "---";
// A prompt check looks for the prompt as long as three bursts wait for it; connecting, as long as
// four checks do.
const int kCheckSearchMs = 3 * BURST_WAIT_MS;
const int kConnectSearchMs = 4 * kCheckSearchMs;
// Disconnecting waits this long at most for the station.
const int kGoodbyeMs = 400;
// What a reply skips before its text, and what ends it.
const char kReplySkip[] = "\r\n*";
const char kPromptOnly[] = "*";
// Empty reads in a row that the terminal's copy still waits through.
const int kTerminalTolerance = 3;

const char* const kWords[] = {"INPUTVAL", "INPUTNAME", "INPUTUNIT", "NINPUTS", "DATE",    "TIME",
                              "ECHO",     "RESET",     "PROGSTAT",  "RETRIEVE", "VERBOSE", "ERASE",
                              "USER"};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A two-digit year: 80 to 99 in the last century, below 80 in this one.
void CompleteYear(int date[3])
{
    if (date[2] < 100)
        date[2] += date[2] < 80 ? 2000 : 1900;
}

} // namespace

DataloggerSelvio::DataloggerSelvio(ComInterface* port, Clock& clock) : m_port(port), m_link(port, clock, m_abort) {}

void DataloggerSelvio::Release()
{
    delete this;
}

void DataloggerSelvio::Abort()
{
    m_abort = true;
    if (m_busy)
        m_port->Abort();
}

void DataloggerSelvio::ClearAbort()
{
    m_abort = false;
    m_port->ClearAbort();
}

bool DataloggerSelvio::SendLine(const std::string& line)
{
    return SendCommandLine(m_port, line);
}

bool DataloggerSelvio::ReadReply(std::string* reply, bool trim, int retries)
{
    // A reply that does not come whole leaves the rest of it on the line.
    if (m_link.ReadText(reply, kPromptOnly, kReplySkip, retries + 1) != LINE_OK) {
        m_synced = false;
        return false;
    }
    if (trim)
        *reply = Trim(*reply, kTrimReply);
    return true;
}

bool DataloggerSelvio::SetUp(const std::string& line)
{
    const int64_t sentAt = m_link.Now();
    std::string reply;
    if (!SendLine(line) || m_link.ReadText(&reply, kPromptOnly, kReplySkip, 1) != LINE_OK)
        return false;
    m_link.NoteAnswer(sentAt);
    return true;
}

char DataloggerSelvio::Synchronise(int searchMs)
{
    if (m_link.FindPrompt(kPromptOnly, searchMs) != kPrompt)
        return 0;
    m_link.Drain(0);
    // Their results are not examined: a station may take them without an answer, which may
    // then still come as late as the link answers.
    const bool echoOff = SetUp("ECHO OFF");
    const bool verboseOff = SetUp("VERBOSE OFF");
    if (!(echoOff && verboseOff) && !m_link.DrainQuiet())
        return 0;
    m_synced = true;
    return kPrompt;
}

bool DataloggerSelvio::SettleAtPrompt()
{
    if (m_link.AwaitPrompt(kPromptOnly, m_link.AttemptMs()) == kPrompt)
        return true;
    m_synced = false;
    return false;
}

bool DataloggerSelvio::CheckPrompt(char expected)
{
    // No prompt is looked for in what a line that does not fall quiet brings.
    if (m_abort || !m_link.DrainBeforeCommand(m_synced))
        return false;
    char c = 0;
    if (m_synced && (c = m_link.WakePrompt(kPromptOnly)) != 0)
        return c == expected;
    if ((c = Synchronise(kCheckSearchMs)) != 0)
        return c == expected;
    m_synced = false;
    return false;
}

bool DataloggerSelvio::ExecCommand(int word, const std::string& args, std::string* reply, bool trim)
{
    std::string line = kWords[word];
    if (!args.empty())
        line += ' ' + args;
    return SendLine(line) && ReadReply(reply, trim, 0);
}

bool DataloggerSelvio::Command(int word, const std::string& args, std::string* reply, bool trim)
{
    return CheckPrompt(kPrompt) && ExecCommand(word, args, reply, trim);
}

int DataloggerSelvio::Connect()
{
    m_busy = true;
    // A new link: nothing of an earlier one (lost without a Disconnect) holds.
    m_synced = false;
    m_link.ForgetAnswers();
    if (m_abort || m_port->Open() < 0) {
        m_busy = false;
        return 1;
    }
    // The prompt checks of a connect make one search, so that every prompt a slow link still
    // owes is counted, whichever check's CR it answers.
    if (m_link.DrainQuiet() && Synchronise(kConnectSearchMs) == kPrompt && !m_abort)
        return 0;
    m_port->Close();
    m_synced = false;
    return 1;
}

// Bounded whatever the link does: a station that stands at its prompt is told EXIT at once; one
// in an unknown state gets one CR and a short wait for its prompt.
int DataloggerSelvio::Disconnect()
{
    const int64_t start = m_link.Now();
    if (!m_abort && (m_synced || (m_port->Writev(&kCr, 1) == 1 && m_link.AwaitPrompt(kPromptOnly, kGoodbyeMs))) &&
        SendLine("EXIT"))
        m_link.Drain(DRAIN_PAUSE_MS, static_cast<int>(std::max<int64_t>(start + kGoodbyeMs - m_link.Now(), 1)));
    m_port->Close();
    m_synced = false;
    return 1;
}

bool DataloggerSelvio::GetInputValue(int input, float* value)
{
    std::string reply;
    if (!Command(WORD_INPUTVAL, IntToString(input), &reply))
        return false;
    if (reply != kNoValue)
        *value = StringToFloat(reply);
    return true;
}

bool DataloggerSelvio::GetNumInputs(int* count)
{
    std::string reply;
    if (!Command(WORD_NINPUTS, "", &reply))
        return false;
    *count = StringToInt(reply);
    return true;
}

bool DataloggerSelvio::GetProgramStatus(int* status)
{
    std::string reply;
    if (!Command(WORD_PROGSTAT, "", &reply))
        return false;
    *status = ProgramStatusFromReply(reply);
    return true;
}

bool DataloggerSelvio::Reset()
{
    std::string reply;
    return Command(WORD_RESET, "", &reply) && !IsRefusal(reply);
}

bool DataloggerSelvio::Erase()
{
    std::string reply;
    return Command(WORD_ERASE, "", &reply) && !IsRefusal(reply);
}

bool DataloggerSelvio::GetDateTime(int* day, int* month, int* year, int* hour, int* minute, int* second)
{
    if (!CheckPrompt(kPrompt))
        return false;
    // A reply out of range is refused rather than passed on as a date that cannot exist.
    std::string reply;
    const bool dateOk =
        ExecCommand(WORD_DATE, "", &reply, true) && ReadDateReply(reply, CompleteYear, day, month, year);
    const bool timeOk = ExecCommand(WORD_TIME, "", &reply, true) && ReadTimeReply(reply, hour, minute, second);
    return dateOk && timeOk;
}

bool DataloggerSelvio::SetDateTime(int day, int month, int year, int hour, int minute, int second)
{
    if (!CheckPrompt(kPrompt))
        return false;
    std::string reply;
    bool dateOk = ExecCommand(WORD_DATE, IntToString(day) + "/" + IntToString(month) + "/" + IntToString(year),
                              &reply, true) && !IsRefusal(reply);
    bool timeOk = ExecCommand(WORD_TIME, IntToString(hour) + ":" + IntToString(minute) + ":" + IntToString(second),
                              &reply, true) && !IsRefusal(reply);
    return dateOk && timeOk;
}

bool DataloggerSelvio::SetNewDataCursor(unsigned position)
{
    std::string reply;
    return Command(WORD_USER, UIntToString(position), &reply) && !IsRefusal(reply);
}

bool DataloggerSelvio::GetNewDataCursor(unsigned* position)
{
    std::string reply;
    if (!Command(WORD_USER, "", &reply))
        return false;
    *position = StringToUInt(reply);
    return true;
}

bool DataloggerSelvio::GetStoreCursor(unsigned* position)
{
    // Selvio keeps a single cursor.
    return GetNewDataCursor(position);
}

bool DataloggerSelvio::GetInputName(int input, std::string* name)
{
    return Command(WORD_INPUTNAME, IntToString(input), name);
}

bool DataloggerSelvio::GetInputUnit(int input, std::string* unit)
{
    return Command(WORD_INPUTUNIT, IntToString(input), unit);
}

bool DataloggerSelvio::ListCommand(int word, std::vector<std::string>* items)
{
    std::string reply;
    if (!Command(word, "", &reply, false))
        return false;
    *items = ReplyTokens(reply);
    return true;
}

bool DataloggerSelvio::GetInputValues(std::vector<float>* values)
{
    std::vector<std::string> items;
    if (!ListCommand(WORD_INPUTVAL, &items))
        return false;
    values->clear();
    for (const std::string& item : items)
        values->push_back(item == kNoValue ? NO_INPUT_VALUE : StringToFloat(item));
    return true;
}

bool DataloggerSelvio::GetInputUnits(std::vector<std::string>* units)
{
    return ListCommand(WORD_INPUTUNIT, units);
}

bool DataloggerSelvio::GetInputNames(std::vector<std::string>* names)
{
    return ListCommand(WORD_INPUTNAME, names);
}

// The stream ends at the end code only when the station's prompt follows it: an item code
// damaged on the line also reads as the end, and then the records go on instead.
bool DataloggerSelvio::RetrieveData(OutStreamInterface* out, bool all, int format)
{
    // The text of each chunk read goes on in one block.
    BlockOutStream blocks(out);
    ReleasePtr<OutStreamInterface> filter;
    if (format == 1 || format == 2)
        filter.reset(new SelvioBinToAsciiFilter(&blocks));
    OutStreamInterface* sink = filter ? filter.get() : out;
    if (!CheckPrompt(kPrompt))
        return false;
    m_link.DrainBeforeCommand(m_synced);
    SendLine(all ? "RETRIEVE ALL" : "RETRIEVE");
    SelvioParserForEofDetection detector;
    const DriverLink::StreamEnd end = m_link.Stream(
        [&detector] { return detector.m_eof ? 0 : 100; },
        [&](const char* data, int n) {
            const int taken = FeedUntil(detector, data, n, [&detector] { return detector.m_eof; });
            sink->Write(data, taken);
            blocks.Flush();
            return taken;
        },
        [this](bool) { m_port->Write(&kEsc, 1); });
    if (end != DriverLink::STREAM_DONE || m_abort) {
        m_synced = false;
        return false;
    }
    char c = 0;
    while (m_link.ReadByte(&c, m_link.AttemptMs()) == LINE_OK && (c == kCr || c == kLf))
        c = 0;
    if (c == kPrompt)
        return true;
    // Records still coming: ask the station to stop, the next command finds the line again.
    m_port->Write(&kEsc, 1);
    m_synced = false;
    return false;
}

bool DataloggerSelvio::ReadLength(unsigned* length)
{
    const int attemptMs = m_link.AttemptMs();
    const int64_t deadline = m_link.Now() + attemptMs;
    char c = 0;
    do {
        if (m_link.ReadByteBefore(&c, deadline, attemptMs) != LINE_OK)
            return false;
    } while (!IsDigit(c));
    // A length an int cannot hold is refused rather than wrapped.
    long long value = 0;
    do {
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return false;
    } while (m_link.ReadByte(&c, attemptMs) == LINE_OK && IsDigit(c));
    *length = static_cast<unsigned>(value);
    return true;
}

bool DataloggerSelvio::RetrieveProgram(OutStreamInterface* out, int* status)
{
    *status = DOWNLOAD_FAILED;
    if (!CheckPrompt(kPrompt))
        return false;
    SendLine("SAVEP");
    unsigned remaining = 0;
    if (!ReadLength(&remaining)) {
        m_synced = false;
        return false;
    }
    if (remaining == 0) {
        *status = DOWNLOAD_NO_PROGRAM;
        SettleAtPrompt();
        return true;
    }
    Crc16 crc;
    const DriverLink::StreamEnd end = m_link.Stream(
        [&remaining] { return static_cast<int>(std::min(20u, remaining)); },
        [&](const char* data, int n) {
            out->Write(data, n);
            crc.UpdateBlock(reinterpret_cast<const unsigned char*>(data), static_cast<unsigned>(n));
            remaining -= n;
            return n;
        },
        [](bool) {});
    if (end != DriverLink::STREAM_DONE || !CrcTrailerChecks(m_link, crc)) {
        m_synced = false;
        return false;
    }
    *status = DOWNLOAD_OK;
    SettleAtPrompt();
    return true;
}

bool DataloggerSelvio::SendProgram(InStreamInterface* in, int* status)
{
    *status = UPLOAD_NO_ANSWER;
    if (!CheckPrompt(kPrompt))
        return false;
    SendLine("LOADP");
    if (!SendImageWithCrc(m_port, m_link, in)) {
        m_synced = false;
        return false;
    }
    std::string reply;
    ReadReply(&reply, true, 0);
    if (reply == "0") {
        *status = UPLOAD_ACCEPTED;
        return true;
    }
    *status = reply == "1" ? 1 : reply == "2" ? 2 : reply == "5" ? 4 : UPLOAD_NO_ANSWER;
    return false;
}

bool DataloggerSelvio::ExecuteCommand(const std::string& text, OutStreamInterface* out)
{
    out->Write(text.data(), static_cast<int>(text.size()));
    if (text == "RETRIEVE" || text == "RETRIEVE ALL") {
        out->Write("\r\n", 2);
        bool ok = RetrieveData(out, text != "RETRIEVE", 1);
        out->Write(&kPrompt, 1);
        return ok;
    }
    // EXIT goes out with a second CR, so that a prompt comes back for the copy below.
    std::string line = text == "EXIT" ? text + kCr : text;
    std::string reply;
    if (!CheckPrompt(kPrompt) || !SendLine("VERBOSE ON"))
        return false;
    ReadReply(&reply, false, 0);
    if (!SendLine(line))
        return false;
    const bool copied = CopyTerminalReply(m_link, kPrompt, kTerminalTolerance, out);
    // A typed line may bring more than one prompt back, as late as the link answers.
    if (!m_link.DrainQuiet() || !copied)
        m_synced = false;
    if (!SendLine("VERBOSE OFF"))
        return false;
    ReadReply(&reply, false, 0);
    return copied;
}
