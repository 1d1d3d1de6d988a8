/*
 * Line-level helpers for datalogger drivers. DriverLink polls a port with deadlines and an abort
 * flag, finds the station's prompt, drains unwanted bytes and streams transfers into a decoder;
 * free functions parse replies and upload programs. Bytes a decoder leaves are kept in m_kept,
 * which Read serves before the port. m_owed holds the send time of each CR still owed a prompt, so
 * a late prompt is not taken for the answer to the next command.
 */
#include "drivers/dataloggerlines.h"

#include "ports/cominterface.h"
#include "streams/streams.h"
#include "streams/stringhelpers.h"
#include "streams/timing.h"
#include "streams/tokenizer.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A wait polls without pausing at first, then quickly, so that a live link's answer is taken
// at once.
const int kSpinPolls = 100;
// For the first 50 ms a wait pauses 1 ms between polls, later POLL_PAUSE_MS.
const int kQuickPollMs = 1;
const int kQuickPollFor = 50;
const int kDrainBlock = 4096;
// A quiet line is waited for in sleeps this long at most, so that an abort still ends it soon.
const int kDrainSleepMs = 100;
// Program bytes go out 10 at a time, with a 10 ms pause after each chunk.
const int kUploadChunk = 10;
const int kUploadPauseMs = 10;
// The CRs of one burst that looks for the prompt.
const int kBurstCrs = 3;
const int TRIM_LINE = TRIM_LEFT | TRIM_RIGHT | TRIM_CRLF;

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2000 is a leap year, 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

void ReadNumberTriple(const std::string& text, int items[3])
{
    // Reads up to three integers, each with optional leading blanks and sign, then steps over
    // exactly one separator byte. Once one is unreadable, it and all later ones are 0: "12:5"
    // gives 12, 5, 0.
    size_t pos = 0;
    bool readable = true;
    for (int i = 0; i < 3; ++i) {
        items[i] = 0;
        if (!readable)
            continue;
        size_t start = pos;
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        size_t digits = pos;
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])))
            ++pos;
        readable = pos > digits;
        if (readable)
            items[i] = StringToInt(text.substr(start, pos - start));
        ++pos; // the separator
    }
}

bool ValidDate(int day, int month, int year)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool ValidTime(int hour, int minute, int second)
{
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

} // namespace

int FeedUntil(OutStreamInterface& decoder, const char* data, int n, const std::function<bool()>& done)
{
    int i = 0;
    // One byte per Write, so done is checked before each byte; the count tells the caller where
    // the decoder stopped.
    while (i < n && !done())
        decoder.Write(data + i++, 1);
    return i;
}

bool SendCommandLine(ComInterface* port, const std::string& text)
{
    const std::string line = text + '\r';
    return port->Writev(line.data(), static_cast<int>(line.size())) == static_cast<int>(line.size());
}

int64_t DriverLink::Now() const
{
    return m_clock.NowMs();
}

int DriverLink::Read(char* buf, int len)
{
    // Kept bytes come first, in their order, before anything new from the port.
    if (m_kept.empty())
        return m_port->Read(buf, len);
    const int n = std::min(len, static_cast<int>(m_kept.size()));
    m_kept.copy(buf, n);
    m_kept.erase(0, n);
    return n;
}

void DriverLink::NoteAnswer(int64_t sentAt)
{
    m_slowestAnswerMs = std::max(m_slowestAnswerMs, static_cast<int>(Now() - sentAt));
}

void DriverLink::Pause(int64_t waitedMs)
{
    m_port->Sleep(waitedMs < kQuickPollFor ? kQuickPollMs : POLL_PAUSE_MS);
}

LineResult DriverLink::ReadByte(char* c, int waitMs)
{
    int got = 0;
    return ReadBlock(c, 1, waitMs, &got);
}

LineResult DriverLink::ReadByteBefore(char* c, int64_t deadline, int waitMs)
{
    const int64_t left = deadline - Now();
    // A passed deadline gives LINE_LATE without reading; otherwise the wait is the shorter of the
    // time left and waitMs.
    return left <= 0 ? LINE_LATE : ReadByte(c, static_cast<int>(std::min<int64_t>(left, waitMs)));
}

LineResult DriverLink::ReadBlock(char* buf, int len, int waitMs, int* got)
{
    *got = 0;
    const int64_t start = Now();
    for (int empty = 0;;) {
        if (m_abort)
            return LINE_ABORTED;
        const int n = Read(buf + *got, len - *got);
        if (n < 0)
            return LINE_BROKEN;
        *got += n;
        if (*got == len)
            return LINE_OK;
        const int64_t waited = Now() - start;
        // A partial block is LINE_LATE, with got holding what did arrive.
        if (waited >= waitMs)
            return LINE_LATE;
        // The first 100 empty polls of a call spin with no pause; the count does not restart when
        // bytes come.
        if (n == 0 && ++empty > kSpinPolls)
            Pause(waited);
    }
}

LineResult DriverLink::ReadText(std::string* text, const char* ends, const char* skip, int attempts)
{
    text->clear();
    const int64_t deadline = Now() + TEXT_LIMIT_MS;
    const int perByte = std::max(attempts, 1) * AttemptMs();
    for (;;) {
        char c = 0;
        const LineResult r = ReadByteBefore(&c, deadline, perByte);
        if (r != LINE_OK)
            return r;
        // The c != 0 test is needed because strchr finds the terminating NUL, which would make
        // every NUL byte an end or a skip byte.
        if (c != 0 && std::strchr(ends, c))
            return LINE_OK;
        // Skip bytes are dropped only before the first kept byte.
        if (text->empty() && c != 0 && std::strchr(skip, c))
            continue;
        if (text->size() >= static_cast<size_t>(MAX_REPLY))
            return LINE_BROKEN;
        *text += c;
    }
}

LineResult DriverLink::CopyUntil(char end, OutStreamInterface* out)
{
    const int64_t deadline = Now() + TEXT_LIMIT_MS;
    for (int copied = 0;; ++copied) {
        char c = 0;
        const LineResult r = ReadByteBefore(&c, deadline, AttemptMs());
        if (r != LINE_OK)
            return r;
        // The end byte is consumed but not copied; a null out discards the text.
        if (c == end)
            return LINE_OK;
        if (copied >= MAX_COPY)
            return LINE_BROKEN;
        if (out)
            out->Write(&c, 1);
    }
}

char DriverLink::AwaitPrompt(const char* prompts, int waitMs)
{
    const int64_t deadline = Now() + waitMs;
    for (;;) {
        char c = 0;
        if (ReadByteBefore(&c, deadline, waitMs) != LINE_OK)
            return 0;
        if (c != 0 && std::strchr(prompts, c))
            return c;
    }
}

bool DriverLink::SendCrs(int count)
{
    const std::string crs(count, '\r');
    if (m_port->Writev(crs.data(), count) != count)
        return false;
    // Each CR should bring its own prompt; AwaitOwedPrompt pays the entries oldest first.
    m_owed.insert(m_owed.end(), count, Now());
    return true;
}

char DriverLink::AwaitOwedPrompt(const char* prompts, int waitMs)
{
    const char c = AwaitPrompt(prompts, waitMs);
    if (c != 0 && !m_owed.empty())
        m_owed.pop_front();
    return c;
}

char DriverLink::FindPrompt(const char* prompts, int searchMs)
{
    // Never shorter than an answer takes on this link.
    const int64_t deadline = Now() + std::max(searchMs, AttemptMs());
    // Every CR costs a busy station an answer time: bursts go out only once the first CR is
    // overdue, and only with the time left for their prompt to come.
    int64_t sendAt = Now();
    int crs = 1;
    char found = 0;
    while (!found) {
        if (m_abort || Now() >= deadline)
            return 0;
        if (Now() >= sendAt) {
            if (!SendCrs(crs))
                return 0;
            const int burstWait = std::max(BURST_WAIT_MS, QuietMs());
            // The lone first CR gets one answer time, and later bursts of three get burstWait
            // each. No burst is sent when its prompt could not come before the deadline.
            sendAt = Now() + (crs == 1 ? AttemptMs() : burstWait);
            if (deadline - sendAt < burstWait)
                sendAt = deadline;
            crs = kBurstCrs;
        }
        // Never empty here: the first pass always sends, and an entry is removed only with a
        // prompt, which ends the loop.
        const int64_t oldest = m_owed.front();
        found = AwaitOwedPrompt(prompts, static_cast<int>(sendAt - Now()));
        // The answer time is measured from the oldest unanswered CR.
        if (found)
            NoteAnswer(oldest);
    }
    // Collects the prompts still owed for the other CRs, so none turns up later as an answer. Each
    // gets one answer time after the later of its CR and the last prompt. Example: CRs at 0, 200,
    // 200 and 200 ms, 200 ms answers and a first prompt at 250 make the next due by 450.
    for (int64_t last = Now(); !m_owed.empty();) {
        const int64_t due = std::min(std::max(m_owed.front(), last) + AttemptMs(), deadline);
        if (AwaitOwedPrompt(prompts, static_cast<int>(std::max<int64_t>(due - Now(), 0))) != 0) {
            last = Now();
            continue;
        }
        // Still to come when the search is over.
        if (m_abort || due == deadline)
            return 0;
        // Lost on the way: the line has had no prompt for an attempt since it was due.
        m_owed.pop_front();
    }
    return found;
}

bool DriverLink::DrainBeforeCommand(bool inStep)
{
    if (!inStep)
        return DrainQuiet();
    // With quietMs 0 the first empty read ends the drain, so only bytes already there are taken
    // and the owed prompts stay.
    Drain(0);
    return true;
}

char DriverLink::WakePrompt(const char* prompts)
{
    return SendCrs(1) ? AwaitOwedPrompt(prompts, AttemptMs()) : 0;
}

bool DriverLink::DrainQuiet()
{
    if (!Drain(QuietMs(), QuietMs() + DRAIN_LIMIT_MS))
        return false;
    // Anything owed has had its time and has been read away.
    m_owed.clear();
    return true;
}

bool DriverLink::Drain(int quietMs, int limitMs)
{
    char buf[kDrainBlock];
    const int64_t start = Now();
    // A line silent from the start counts as quiet after quietMs.
    int64_t lastByte = start;
    for (;;) {
        if (m_abort)
            return false;
        const int n = Read(buf, sizeof buf);
        if (n < 0)
            return false;
        const int64_t now = Now();
        if (n > 0) {
            lastByte = now;
        } else if (now - lastByte >= quietMs) {
            return true;
        }
        // A line that never stays quiet for quietMs fails at limitMs.
        if (now - start >= limitMs)
            return false;
        // The sleep is at most 100 ms and never longer than the quiet time still missing.
        if (n == 0)
            m_port->Sleep(static_cast<int>(std::min<int64_t>(kDrainSleepMs, quietMs - (now - lastByte))));
    }
}

DriverLink::StreamEnd DriverLink::Stream(const std::function<int()>& wanted,
                                         const std::function<int(const char*, int)>& feed,
                                         const std::function<void(bool fresh)>& escape)
{
    char buf[100];
    int64_t lastByte = Now();
    int64_t escapedAt = -1;
    bool fresh = true;
    for (;;) {
        const int want = wanted();
        if (want <= 0)
            return STREAM_DONE;
        // On abort, escape runs on every pass for up to ESC_GRACE_MS; fresh tells it whether the
        // last read brought bytes.
        if (m_abort) {
            const int64_t now = Now();
            if (escapedAt < 0)
                escapedAt = now;
            else if (now - escapedAt >= ESC_GRACE_MS)
                return STREAM_ABORTED;
            // The port's abort ends one wait only: raised again for each ESC, so that none waits
            // out the port's timeout on a line the station holds back.
            m_port->Abort();
            escape(fresh);
        }
        const int n = Read(buf, std::min<int>(want, sizeof buf));
        if (n < 0)
            return STREAM_BROKEN;
        fresh = n > 0;
        if (n > 0) {
            // The count from feed is held to 0..n. Bytes it leaves go back in front of m_kept,
            // ahead of kept bytes not yet read, so their order holds.
            const int taken = std::max(0, std::min(feed(buf, n), n));
            m_kept.insert(0, buf + taken, n - taken);
            lastByte = Now();
            continue;
        }
        // Silence counts from the last byte received and is never shorter than one answer time.
        if (Now() - lastByte >= std::max(TRANSFER_SILENCE_MS, AttemptMs()))
            return STREAM_SILENT;
        m_port->Sleep(POLL_PAUSE_MS);
    }
}

std::vector<std::string> ReplyTokens(const std::string& reply)
{
    std::vector<std::string> tokens;
    // Splits at CR and trims each piece of blanks, CR and LF.
    Tokenizer t(reply, "\r");
    while (t.HasToken())
        tokens.push_back(Trim(t.GetToken(), TRIM_LINE));
    return tokens;
}

bool IsRefusal(const std::string& reply)
{
    return reply == "ERROR";
}

int ProgramStatusFromReply(const std::string& reply)
{
    // Maps reply 0 to 2, 1 to 1 and 2 to 3; any other reply gives 0.
    if (reply == "0")
        return 2;
    if (reply == "1")
        return 1;
    if (reply == "2")
        return 3;
    return 0;
}

bool ReadDateReply(const std::string& reply, void (*completeYear)(int date[3]), int* day, int* month, int* year)
{
    int v[3];
    ReadNumberTriple(reply, v);
    // completeYear may rewrite the triple before the check; on failure the outputs keep their old
    // values.
    completeYear(v);
    if (!ValidDate(v[0], v[1], v[2]))
        return false;
    *day = v[0];
    *month = v[1];
    *year = v[2];
    return true;
}

bool ReadTimeReply(const std::string& reply, int* hour, int* minute, int* second)
{
    int v[3];
    ReadNumberTriple(reply, v);
    // Example: "14:05:09" gives 14, 5, 9; a failing triple leaves the outputs unchanged.
    if (!ValidTime(v[0], v[1], v[2]))
        return false;
    *hour = v[0];
    *minute = v[1];
    *second = v[2];
    return true;
}

bool SendImageWithCrc(ComInterface* port, DriverLink& link, InStreamInterface* in)
{
    Crc16 crc;
    unsigned char buf[kUploadChunk];
    for (int n; (n = in->Read(buf, sizeof buf)) > 0;) {
        // The CRC covers every byte read from in; abort is checked once per chunk.
        crc.UpdateBlock(buf, n);
        if (link.Aborted() || port->Writev(reinterpret_cast<const char*>(buf), n) != n)
            return false;
        port->Sleep(kUploadPauseMs);
    }
    // The trailer goes high byte first, one Writev per byte.
    const char trailer[2] = {static_cast<char>(crc.crc >> 8), static_cast<char>(crc.crc & 0xFF)};
    return port->Writev(&trailer[0], 1) == 1 && port->Writev(&trailer[1], 1) == 1;
}

bool CrcTrailerChecks(DriverLink& link, Crc16 crc)
{
    unsigned char check[2];
    int got = 0;
    if (link.ReadBlock(reinterpret_cast<char*>(check), 2, link.AttemptMs(), &got) != LINE_OK)
        return false;
    // crc arrives, by value, holding the running CRC of the received data; the check passes when
    // feeding in the two trailer bytes leaves it at 0.
    crc.UpdateBlock(check, 2);
    return crc.crc == 0;
}

bool CopyTerminalReply(DriverLink& link, char prompt, int tolerance, OutStreamInterface* out)
{
    const int64_t deadline = link.Now() + TEXT_LIMIT_MS;
    int empty = 0;
    // A late attempt also counts toward MAX_COPY, since continue still runs the increment.
    for (int copied = 0; copied < MAX_COPY && link.Now() < deadline; ++copied) {
        char c = 0;
        const LineResult r = link.ReadByte(&c, link.AttemptMs());
        if (r == LINE_LATE) {
            if (++empty > tolerance)
                return false;
            continue;
        }
        if (r != LINE_OK)
            return false;
        out->Write(&c, 1);
        // The prompt itself has been copied. True only if fewer than tolerance silent attempts
        // came just before it: with tolerance 2, one gives true and two give false.
        if (c == prompt)
            return empty < tolerance;
        empty = 0;
    }
    return false;
}
