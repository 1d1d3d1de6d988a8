// The Orvane bulk transfers: data, program images, the terminal.
#include "drivers/dataloggerorvane.h"

#include "decoders/orvanebinparser.h"
#include "drivers/dataloggerlines.h"
#include "ports/cominterface.h"
#include "streams/blockoutstream.h"
#include "streams/crc16.h"
#include "streams/streams.h"

#include <algorithm>

namespace {

const int kChunk = 100;
// Program images arrive in reads of at most this many bytes, the last one asking only for what is
// left: 45 bytes remaining give 20, 20 and 5.
const int kProgramChunk = 20;
// Bytes before this mark are skipped while searching for the start of an image.
const unsigned char kProgramMark = 0x54;
// The header includes the mark; its bytes 2 and 3 hold the image length, low byte first.
const int kProgramHeader = 10;
// A zero byte met before the mark means the datalogger holds no program.
const char kNoProgram = 0x00;
// The upload waits for this byte and then sends the same byte back.
const char kHandshake = 0x00;
// How long the upload waits for the datalogger's handshake, or an attempt when that is longer.
const int kHandshakeLimitMs = 5000;
const char kEsc = 0x1B;
// Passed to CopyTerminalReply; a FIND typed at the config prompt uses kFindTolerance because its
// answer is slower.
const int kTerminalTolerance = 3;
const int kFindTolerance = 6;

} // namespace

// A stream counts as complete only when it ended done with no abort pending; a done stream during
// an abort still fails and clears m_synced.
bool DataloggerOrvane::StreamCompleted(DriverLink::StreamEnd end)
{
    if (end == DriverLink::STREAM_DONE && !m_abort)
        return true;
    m_synced = false;
    return false;
}

bool DataloggerOrvane::SettleAtPrompt(char mode)
{
    const char prompt[] = {mode, 0};
    // AwaitPrompt's result must equal mode exactly, so a different prompt character counts as
    // losing step.
    if (m_link.AwaitPrompt(prompt, m_link.AttemptMs()) == mode)
        return true;
    m_synced = false;
    return false;
}

bool DataloggerOrvane::CopyUntil(char end, OutStreamInterface* out)
{
    // A sink that stops taking bytes (a full disk) fails the copy, but the text is still read to
    // its prompt so that the station stays in step.
    class KeptSink : public OutStreamInterface
    {
    public:
        explicit KeptSink(OutStreamInterface* out) : m_out(out) {}
        int Write(const void* data, int size) override
        {
            if (m_out && m_out->Write(data, size) != size)
                kept = false;
            // The full size is always reported, so the link keeps copying to the prompt after the
            // sink fails.
            return size;
        }
        bool kept = true;

    private:
        OutStreamInterface* m_out;
    } sink(out);
    if (m_link.CopyUntil(end, &sink) != LINE_OK) {
        m_synced = false;
        return false;
    }
    // A read failure clears m_synced; a sink failure only returns false, because the text was
    // still read to its prompt.
    return sink.kept;
}

bool DataloggerOrvane::BeginTransfer(char mode, const std::string& line)
{
    if (!CheckPrompt(mode))
        return false;
    // m_synced is passed in so the drain can tell whether the line's state is known.
    m_link.DrainBeforeCommand(m_synced);
    SendLine(line); // a line that did not go out shows as a transfer that never starts
    return true;
}

void DataloggerOrvane::SendEscape()
{
    // The write's result is not checked.
    m_port->Write(&kEsc, 1);
}

void DataloggerOrvane::Put(OutStreamInterface* out, const std::string& text)
{
    out->Write(text.data(), static_cast<int>(text.size()));
}

bool DataloggerOrvane::RetrieveData(OutStreamInterface* out, bool all, int format)
{
    // The text of each chunk read goes on in one block.
    BlockOutStream blocks(out);
    ReleasePtr<OrvaneBinParser> filter;
    if (format == 0)
        filter.reset(new OrvaneBinToNativeFilter(&blocks));
    else if (format == 1)
        filter.reset(new OrvaneBinToAsciiFilter(&blocks));
    else
        return false;
    // Unlike the config transfers, the command text here is a fixed literal rather than an entry
    // of m_commandWords.
    if (!BeginTransfer(kNormalPrompt, all ? "RETRIEVE ALL" : "RETRIEVE"))
        return false;
    OrvaneBinParser& parser = *filter;
    // While an abort stands, every chunk that still arrives is answered with an ESC.
    const bool done = StreamCompleted(m_link.Stream([&parser] { return parser.m_finished ? 0 : kChunk; },
                                                    [&](const char* data, int n) {
                                                        const int taken = FeedUntil(parser, data, n,
                                                                                    [&parser] { return parser.m_finished; });
                                                        blocks.Flush();
                                                        return taken;
                                                    },
                                                    [this](bool fresh) {
                                                        if (fresh)
                                                            SendEscape();
                                                    }));
    if (done)
        SettleAtPrompt(kNormalPrompt);
    return done;
}

bool DataloggerOrvane::RetrieveProgram(OutStreamInterface* out, int* status)
{
    *status = DOWNLOAD_FAILED;
    if (!CheckPrompt(kNormalPrompt))
        return false;
    SendLine("SAVEP");
    unsigned char header[kProgramHeader];
    int got = 0;
    const int attemptMs = m_link.AttemptMs();
    // All bytes of the search share this one deadline, so a stream of other bytes cannot extend
    // the search beyond one attempt time.
    const int64_t deadline = m_link.Now() + attemptMs;
    for (;;) {
        char c = 0;
        if (m_link.ReadByteBefore(&c, deadline, attemptMs) != LINE_OK) {
            m_synced = false;
            return false;
        }
        if (c == kNoProgram) {
            *status = DOWNLOAD_NO_PROGRAM;
            SettleAtPrompt(kNormalPrompt);
            return true;
        }
        if (static_cast<unsigned char>(c) == kProgramMark)
            break;
    }
    header[0] = kProgramMark;
    if (m_link.ReadBlock(reinterpret_cast<char*>(header) + 1, kProgramHeader - 1, attemptMs, &got) != LINE_OK) {
        m_synced = false;
        return false;
    }
    // Header bytes 2 and 3 of 0x2C and 0x01 give 300, leaving 290 bytes to stream after the
    // 10-byte header.
    const int length = header[2] | header[3] << 8; // the whole image, header included
    out->Write(header, kProgramHeader);
    Crc16 crc;
    crc.UpdateBlock(header, kProgramHeader);
    int remaining = length - kProgramHeader;
    // The request returns 0 once remaining reaches 0, which ends the stream.
    const bool whole = StreamCompleted(m_link.Stream([&remaining] { return std::min(remaining, kProgramChunk); },
                                                     [&](const char* data, int n) {
                                                         out->Write(data, n);
                                                         crc.UpdateBlock(reinterpret_cast<const unsigned char*>(data),
                                                                         static_cast<unsigned>(n));
                                                         remaining -= n;
                                                         return n;
                                                     },
                                                     [](bool) {}));
    // The CRC covers the header and the body, and is checked only after exactly the stated length
    // arrived.
    if (!whole || remaining != 0 || !CrcTrailerChecks(m_link, crc)) {
        m_synced = false;
        return false;
    }
    *status = DOWNLOAD_OK;
    SettleAtPrompt(kNormalPrompt);
    return true;
}

bool DataloggerOrvane::WaitForUploadHandshake()
{
    // Bounded by the clock, so that a datalogger that never answers, or babbles, cannot hold the
    // worker.
    const int limitMs = std::max(kHandshakeLimitMs, m_link.AttemptMs());
    const int64_t deadline = m_link.Now() + limitMs;
    for (;;) {
        char c = 0;
        // Failure leaves m_synced as it was; SendProgram clears it.
        if (m_link.ReadByteBefore(&c, deadline, limitMs) != LINE_OK)
            return false;
        if (c == kHandshake)
            return true;
    }
}

bool DataloggerOrvane::SendProgram(InStreamInterface* in, int* status)
{
    *status = UPLOAD_NO_ANSWER;
    if (!CheckPrompt(kNormalPrompt))
        return false;
    SendLine("LOADP");
    if (!WaitForUploadHandshake() || m_port->Writev(&kHandshake, 1) != 1 || !SendImageWithCrc(m_port, m_link, in)) {
        m_synced = false;
        return false;
    }
    std::string reply;
    // Only a single digit from '0' to '4' becomes the status; any other reply leaves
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
        // The terminal prompt switches before the line is sent, so it changes even when the
        // command then fails.
        s_terminalPrompt = text == "CONFIG" ? kConfigPrompt : kNormalPrompt;
        line += '\r';
    }
    const char prompt = s_terminalPrompt;
    // A retrieval, like MEMDUMP below, bypasses the verbose copy and streams as ASCII, then writes
    // the prompt character to out as the terminal's closing prompt.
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
    const int tolerance = prompt == kConfigPrompt && text == "FIND" ? kFindTolerance : kTerminalTolerance;
    m_link.DrainBeforeCommand(m_synced);
    std::string reply;
    // VERBOSE ON comes before the typed line and VERBOSE OFF after it; OFF is still sent when the
    // copy failed, and its failure makes the whole command fail.
    if (!ExecCommand(W_VERBOSE, "ON", &reply, false) || !SendLine(line))
        return false;
    const bool copied = CopyTerminalReply(m_link, prompt, tolerance, out);
    // m_mode follows the terminal prompt even when the copy failed.
    m_mode = prompt;
    // A typed line may bring more than one prompt back (CONFIG and its second CR), as late as the
    // link answers.
    if (!m_link.DrainQuiet() || !copied)
        m_synced = false;
    return ExecCommand(W_VERBOSE, "OFF", &reply, false) && copied;
}
