// The Orvane bulk transfers: data, program images, the terminal.
#include "dataloggerorvane.h"

#include "cominterface.h"
#include "crc16.h"
#include "dataloggerlines.h"
#include "orvanebinparser.h"
#include "streams.h"

#include <algorithm>

namespace {

// Largest read a poll makes; RetrieveData asks for this much on every poll until the parser has
// seen the end tag.
const int kChunk = 100;
const int kProgramChunk = 20;
// RetrieveProgram skips incoming bytes until it sees this one or kNoProgram; it becomes header
// byte 0 and goes into the copy and the CRC.
const unsigned char kProgramMark = 0x54;
// Header size, mark included; header bytes 2 and 3 hold the whole image length, low byte first.
const int kProgramHeader = 10;
const char kNoProgram = 0x00;
const char kHandshake = 0x00;
// How many port timeouts the upload waits for the datalogger's handshake.
const int kHandshakeTimeouts = 10;
const char kEsc = 0x1B;
// Empty reads in a row that CopyTerminalReply waits through.
const int kTerminalTolerance = 3;
const int kFindTolerance = 6;

} // namespace

// Each round asks wanted() how many bytes are still needed. It calls beforeRead with fresh true on
// the first round and after a read that brought data, then makes one read of at most kChunk bytes:
// a wanted() of 7 reads 7, not 100. Data goes to feed and resets the idle count, while an empty
// read sleeps POLL_PAUSE_MS.
DataloggerOrvane::PollEnd DataloggerOrvane::PollStream(const std::function<int()>& wanted,
                                                       const std::function<void(const char*, int)>& feed,
                                                       const std::function<bool(bool fresh)>& beforeRead)
{
    char buf[kChunk];
    for (int idle = 0; idle < MAX_EMPTY_POLLS;) {
        const int want = wanted();
        if (want <= 0)
            return POLL_DONE;
        if (beforeRead && !beforeRead(idle == 0))
            return POLL_STOPPED;
        const int n = m_port->Read(buf, std::min(want, kChunk));
        if (n < 0)
            return POLL_ERROR;
        if (n == 0) {
            m_port->Sleep(POLL_PAUSE_MS);
            ++idle;
            continue;
        }
        feed(buf, n);
        idle = 0;
    }
    return POLL_SILENT;
}

// Reads single bytes until `end`, which is not copied, and out may be null to discard the text.
// False when a read gives nothing before `end` arrives.
bool DataloggerOrvane::CopyUntil(char end, OutStreamInterface* out)
{
    // A sink that stops taking bytes (a full disk) fails the copy, but the text is still read to
    // its prompt so that the station stays in step.
    bool kept = true;
    char c;
    while (m_port->Readv(&c, 1) > 0) {
        if (c == end)
            return kept;
        if (out && out->Write(&c, 1) != 1)
            kept = false;
    }
    return false;
}

bool DataloggerOrvane::BeginTransfer(char mode, const std::string& line)
{
    if (!CheckPrompt(mode))
        return false;
    DrainInput();
    SendLine(line); // a line that did not go out shows as a transfer that never starts
    return true;
}

void DataloggerOrvane::SendEscape()
{
    m_port->Write(&kEsc, 1);
}

void DataloggerOrvane::Put(OutStreamInterface* out, const std::string& text)
{
    out->Write(text.data(), static_cast<int>(text.size()));
}

bool DataloggerOrvane::RetrieveData(OutStreamInterface* out, bool all, int format)
{
    ReleasePtr<OrvaneBinParser> filter;
    if (format == 0)
        filter.reset(new OrvaneBinToNativeFilter(out));
    else if (format == 1)
        filter.reset(new OrvaneBinToAsciiFilter(out));
    else
        return false;
    if (!BeginTransfer(kNormalPrompt, all ? "RETRIEVE ALL" : "RETRIEVE"))
        return false;
    OrvaneBinParser& parser = *filter;
    // While an abort stands, every chunk that still arrives is answered with an ESC.
    PollStream([&parser] { return parser.m_finished ? 0 : kChunk; },
               [&parser](const char* data, int n) { parser.Write(data, n); },
               [this](bool fresh) {
                   // Empty polls leave fresh false, so no ESC goes out while the line is idle.
                   if (fresh && m_abort)
                       SendEscape();
                   return true;
               });
    // Success is the parser having seen the end tag; a silent, stopped or failed poll leaves it
    // false.
    return parser.m_finished;
}

bool DataloggerOrvane::RetrieveProgram(OutStreamInterface* out, int* status)
{
    *status = DOWNLOAD_FAILED;
    if (!CheckPrompt(kNormalPrompt))
        return false;
    SendLine("SAVEP");
    unsigned char header[kProgramHeader];
    for (;;) {
        if (m_port->Readv(reinterpret_cast<char*>(header), 1) <= 0)
            return false;
        if (header[0] == kNoProgram) {
            *status = DOWNLOAD_NO_PROGRAM;
            return true;
        }
        if (header[0] == kProgramMark)
            break;
    }
    if (m_port->Readv(reinterpret_cast<char*>(header) + 1, kProgramHeader - 1) != kProgramHeader - 1)
        return false;
    // Example: header[2] 0x34 and header[3] 0x12 give 0x1234, 4660 bytes, so 4650 remain after the
    // header.
    const int length = header[2] | header[3] << 8; // the whole image, header included
    out->Write(header, kProgramHeader);
    Crc16 crc;
    crc.UpdateBlock(header, kProgramHeader);
    // A length below kProgramHeader makes remaining negative; wanted() then returns it, the poll
    // ends at once and the check below fails.
    int remaining = length - kProgramHeader;
    PollStream([&remaining] { return std::min(remaining, kProgramChunk); },
               [&](const char* data, int n) {
                   out->Write(data, n);
                   crc.UpdateBlock(reinterpret_cast<const unsigned char*>(data), static_cast<unsigned>(n));
                   remaining -= n;
               });
    if (remaining != 0 || !CrcTrailerChecks(m_port, crc))
        return false;
    *status = DOWNLOAD_OK;
    return true;
}

bool DataloggerOrvane::WaitForUploadHandshake()
{
    // Bounded, so that a datalogger that never answers cannot hold the worker for ever.
    for (int timeouts = 0; timeouts < kHandshakeTimeouts && !m_abort;) {
        char c;
        const int n = m_port->Readv(&c, 1);
        if (n < 0)
            return false;
        // Only reads that time out count towards kHandshakeTimeouts; other bytes are skipped, and
        // an abort ends the wait.
        if (n == 0)
            ++timeouts;
        else if (c == kHandshake)
            return true;
    }
    return false;
}

bool DataloggerOrvane::SendProgram(InStreamInterface* in, int* status)
{
    *status = UPLOAD_NO_ANSWER;
    if (!CheckPrompt(kNormalPrompt))
        return false;
    SendLine("LOADP");
    if (!WaitForUploadHandshake())
        return false;
    m_port->Writev(&kHandshake, 1);
    SendImageWithCrc(m_port, in);
    std::string reply;
    // Only a single digit 0 to 4 becomes the status, as its value; anything else leaves
    // UPLOAD_NO_ANSWER.
    if (ReadReply(&reply, true, 1) && reply.size() == 1 && reply[0] >= '0' && reply[0] <= '4')
        *status = reply[0] - '0';
    return *status == UPLOAD_ACCEPTED;
}

bool DataloggerOrvane::ExecuteCommand(const std::string& text, OutStreamInterface* out)
{
    Put(out, text);
    std::string line = text;
    if (text == "CONFIG" || text == "EXIT") {
        // The terminal prompt changes before the command is checked or sent, so it stands even
        // when the command then fails.
        s_terminalPrompt = text == "CONFIG" ? kConfigPrompt : kNormalPrompt;
        line += '\r';
    }
    const char prompt = s_terminalPrompt;
    // The prompt is appended after the retrieve so that the terminal shows it as after any other
    // command.
    if (prompt == kNormalPrompt && (text == "RETRIEVE" || text == "RETRIEVE ALL")) {
        Put(out, "\r\n");
        const bool ok = RetrieveData(out, text == "RETRIEVE ALL", 1);
        out->Write(&prompt, 1);
        return ok;
    }
    if (prompt == kConfigPrompt && text == "MEMDUMP") {
        Put(out, "\r\n");
        const bool ok = MemDump(out, 1);
        Put(out, "\r\n");
        out->Write(&prompt, 1);
        return ok;
    }
    if (!CheckPrompt(prompt))
        return false;
    // Example: FIND at the configuration prompt waits through 6 empty reads, and every other
    // command through 3.
    const int tolerance = prompt == kConfigPrompt && text == "FIND" ? kFindTolerance : kTerminalTolerance;
    DrainInput();
    std::string reply;
    if (!ExecCommand(W_VERBOSE, "ON", &reply, false) || !SendLine(line))
        return false;
    const bool copied = CopyTerminalReply(m_port, prompt, tolerance, out);
    // Drained before VERBOSE OFF so that bytes after the prompt are not read as its reply; the
    // result needs both VERBOSE OFF and the copy to succeed.
    DrainInput();
    return ExecCommand(W_VERBOSE, "OFF", &reply, false) && copied;
}
