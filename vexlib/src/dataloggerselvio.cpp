/*
 * Drives a Selvio datalogger over a ComInterface: every command is a text line, and every answer
 * runs up to the '*' prompt. Most calls first run CheckPrompt, which drains stale input and then
 * wakes the prompt with one CR or, failing that, resynchronises with CR bursts. ExecCommand then
 * sends a word from kWords with its arguments, and ReadReply collects the answer. m_synced says
 * whether the cheap wake may be tried, m_abort makes a running retrieve send ESC, and m_busy lets
 * Abort reach the port once Connect has begun.
 */
#include "dataloggerselvio.h"

#include "cominterface.h"
#include "crc16.h"
#include "dataloggerlines.h"
#include "selviobinparser.h"
#include "streams.h"
#include "stringhelpers.h"

#include <algorithm>
#include <climits>

namespace {

const char kPrompt = '*';
const char kCr = '\r';
const char kLf = '\n';
const char kEsc = 0x1B;
const int kTrimReply = TRIM_LEFT | TRIM_RIGHT | TRIM_CRLF;
// An input without a value answers this; GetInputValue then leaves the value untouched, while
// GetInputValues stores NO_INPUT_VALUE.
const char kNoValue[] = "---";
const int kSyncBursts = 3;
const int kConnectChecks = 4;
// Empty reads in a row that the terminal's copy still waits through.
const int kTerminalTolerance = 3;

// ExecCommand indexes this table with its word argument as given, so word must be 0 to 12 and each
// WORD_ value must match its position here.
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
    // Example: 7 gets 2000 added, 85 gets 1900, and a year of 100 or more is kept as it is.
    if (date[2] < 100)
        date[2] += date[2] < 80 ? 2000 : 1900;
}

} // namespace

DataloggerSelvio::DataloggerSelvio(ComInterface* port) : m_port(port) {}

void DataloggerSelvio::Release()
{
    delete this;
}

// RetrieveData clears m_abort when it starts, so only an abort during a retrieve reaches it; the
// port itself is interrupted only while m_busy is set.
void DataloggerSelvio::Abort()
{
    m_abort = true;
    if (m_busy)
        m_port->Abort();
}

bool DataloggerSelvio::SendLine(const std::string& line)
{
    return SendCommandLine(m_port, line);
}

// retries counts extra reads per byte, so 0 means one read. Leading CR, LF and prompt bytes are
// skipped, then bytes are collected up to the next prompt, which is left out: CR LF 12.5 CR LF *
// gives 12.5 once trimmed. A failed read returns false with the bytes so far in reply.
bool DataloggerSelvio::ReadReply(std::string* reply, bool trim, int retries)
{
    reply->clear();
    auto readByte = [this, retries](char* c) {
        for (int tries = 0; tries <= retries; ++tries)
            if (m_port->Readv(c, 1) == 1)
                return true;
        return false;
    };
    char c = 0;
    do {
        if (!readByte(&c))
            return false;
    } while (c == kCr || c == kLf || c == kPrompt);
    while (c != kPrompt) {
        *reply += c;
        if (!readByte(&c))
            return false;
    }
    if (trim)
        *reply = Trim(*reply, kTrimReply);
    return true;
}

void DataloggerSelvio::DrainInput()
{
    DrainPort(m_port);
}

char DataloggerSelvio::WakePrompt()
{
    m_port->Writev(&kCr, 1);
    char c = 0;
    while (m_port->Readv(&c, 1) == 1)
        if (c == kPrompt)
            return kPrompt;
    return 0;
}

char DataloggerSelvio::Synchronise()
{
    const char burst[] = {kCr, kCr, kCr};
    for (int i = 0; i < kSyncBursts; ++i) {
        m_port->Writev(burst, sizeof burst);
        char c = 0;
        // Only the first byte after each burst is checked; any other byte counts as a miss for
        // that burst.
        if (m_port->Readv(&c, 1) == 1 && c == kPrompt) {
            m_synced = true;
            SendLine("ECHO OFF");
            DrainInput();
            SendLine("VERBOSE OFF");
            DrainInput();
            return kPrompt;
        }
    }
    return 0;
}

// Both paths give only kPrompt or 0, so an expected byte other than kPrompt always fails. When
// both fail, m_synced is cleared so that the next check goes straight to a full resynchronisation.
bool DataloggerSelvio::CheckPrompt(char expected)
{
    DrainInput();
    char c = 0;
    if (m_synced && (c = WakePrompt()) != 0)
        return c == expected;
    if ((c = Synchronise()) != 0)
        return c == expected;
    m_synced = false;
    return false;
}

bool DataloggerSelvio::ExecCommand(int word, const std::string& args, std::string* reply, bool trim)
{
    // Example: WORD_INPUTVAL with args "3" sends "INPUTVAL 3". There is no prompt check here, so
    // GetDateTime and SetDateTime check once for two commands.
    std::string line = kWords[word];
    if (!args.empty())
        line += ' ' + args;
    return SendLine(line) && ReadReply(reply, trim, 0);
}

bool DataloggerSelvio::Command(int word, const std::string& args, std::string* reply, bool trim)
{
    return CheckPrompt(kPrompt) && ExecCommand(word, args, reply, trim);
}

// 0 on success; 1 when the port does not open or none of the kConnectChecks prompt checks
// succeeds, and in the latter case the port is closed again.
int DataloggerSelvio::Connect()
{
    m_busy = true;
    if (m_port->Open() < 0) {
        m_busy = false;
        return 1;
    }
    for (int i = 0; i < kConnectChecks; ++i)
        if (CheckPrompt(kPrompt))
            return 0;
    m_port->Close();
    return 1;
}

// EXIT goes out only when the datalogger answers. The port is closed and m_synced cleared either
// way, and the result is always 1.
int DataloggerSelvio::Disconnect()
{
    if (CheckPrompt(kPrompt)) {
        SendLine("EXIT");
        DrainInput();
    }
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
    return Command(WORD_RESET, "", &reply);
}

bool DataloggerSelvio::Erase()
{
    std::string reply;
    return Command(WORD_ERASE, "", &reply);
}

bool DataloggerSelvio::GetDateTime(int* day, int* month, int* year, int* hour, int* minute, int* second)
{
    if (!CheckPrompt(kPrompt))
        return false;
    // A reply out of range is refused rather than passed on as a date that cannot exist.
    std::string reply;
    // The time is asked even when the date fails, so the time outputs can be set while false is
    // returned; reply is reused for both.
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
                              &reply, true);
    bool timeOk = ExecCommand(WORD_TIME, IntToString(hour) + ":" + IntToString(minute) + ":" + IntToString(second),
                              &reply, true);
    return dateOk && timeOk;
}

bool DataloggerSelvio::SetNewDataCursor(unsigned position)
{
    std::string reply;
    return Command(WORD_USER, UIntToString(position), &reply);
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
    // Not trimmed, so that the CRs separating the lines survive for ReplyTokens.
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

bool DataloggerSelvio::RetrieveData(OutStreamInterface* out, bool all, int format)
{
    ReleasePtr<OutStreamInterface> filter;
    // Format 1 or 2 gives text; any other format passes the raw bytes straight to out.
    if (format == 1 || format == 2)
        filter.reset(new SelvioBinToAsciiFilter(out));
    OutStreamInterface* sink = filter ? filter.get() : out;
    m_abort = false;
    if (!CheckPrompt(kPrompt))
        return false;
    DrainInput();
    SendLine(all ? "RETRIEVE ALL" : "RETRIEVE");
    SelvioParserForEofDetection detector;
    char buf[100];
    // The detector sees every byte the sink gets and alone decides when the stream has ended;
    // bytes after the end in the same read still reach the sink.
    for (int empty = 0; !detector.m_eof && empty < MAX_EMPTY_POLLS;) {
        if (m_abort)
            m_port->Write(&kEsc, 1);
        int n = m_port->Read(buf, sizeof buf);
        if (n < 0)
            return false;
        if (n == 0) {
            m_port->Sleep(POLL_PAUSE_MS);
            ++empty;
            continue;
        }
        sink->Write(buf, n);
        detector.Write(buf, n);
        empty = 0;
    }
    return detector.m_eof;
}

// Skips bytes up to the first digit, then reads digits until a non-digit, which is consumed, or a
// failed read. Example: CR LF 1234 CR gives 1234, while 2147483648 exceeds INT_MAX and fails.
bool DataloggerSelvio::ReadLength(unsigned* length)
{
    char c = 0;
    do {
        if (m_port->Readv(&c, 1) != 1)
            return false;
    } while (!IsDigit(c));
    // A length an int cannot hold is refused rather than wrapped.
    long long value = 0;
    do {
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return false;
    } while (m_port->Readv(&c, 1) == 1 && IsDigit(c));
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
    if (!ReadLength(&remaining))
        return false;
    if (remaining == 0) {
        *status = DOWNLOAD_NO_PROGRAM;
        return true;
    }
    Crc16 crc;
    unsigned char buf[20];
    // Reads at most 20 bytes or what remains, and a failed read counts as an empty one here. The
    // CRC covers the image bytes only; its two bytes follow them.
    for (int empty = 0; remaining > 0 && empty < MAX_EMPTY_POLLS;) {
        int n = m_port->Read(reinterpret_cast<char*>(buf), static_cast<int>(std::min<unsigned>(sizeof buf, remaining)));
        if (n <= 0) {
            m_port->Sleep(POLL_PAUSE_MS);
            ++empty;
            continue;
        }
        out->Write(buf, n);
        crc.UpdateBlock(buf, n);
        remaining -= n;
        empty = 0;
    }
    if (remaining > 0 || !CrcTrailerChecks(m_port, crc))
        return false;
    *status = DOWNLOAD_OK;
    return true;
}

bool DataloggerSelvio::SendProgram(InStreamInterface* in, int* status)
{
    *status = UPLOAD_NO_ANSWER;
    if (!CheckPrompt(kPrompt))
        return false;
    SendLine("LOADP");
    SendImageWithCrc(m_port, in);
    std::string reply;
    // Its result is not checked: whatever text was collected is mapped below, and an empty one
    // gives UPLOAD_NO_ANSWER.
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
    if (!CheckPrompt(kPrompt) || !SendLine("VERBOSE ON"))
        return false;
    // Drains the answer to VERBOSE ON so that the copy starts at the command's own output.
    DrainInput();
    if (!SendLine(line))
        return false;
    const bool copied = CopyTerminalReply(m_port, kPrompt, kTerminalTolerance, out);
    if (!SendLine("VERBOSE OFF"))
        return false;
    DrainInput();
    return copied;
}
