#ifndef VEXLIB_DATALOGGERLINES_H
#define VEXLIB_DATALOGGERLINES_H

#include "streams/crc16.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class Clock;
class ComInterface;
class InStreamInterface;
class OutStreamInterface;

// Line-level rules that the drivers of both datalogger families share.

// Pause between two reads that found nothing.
const int POLL_PAUSE_MS = 10;
// One attempt at an awaited byte lasts this long, longer than a GPRS link takes to answer (up to
// 2 s late), or the time the link has shown its answers take when that is longer.
const int ATTEMPT_MS = 2500;
// A burst of CRs waits this long for a prompt, or the time the link has shown its answers need
// when that is longer, before the next burst goes out: a dead line is given up on sooner than
// every answer is waited for. Each of the CRs is owed its prompt however late it comes.
const int BURST_WAIT_MS = 1500;
// A reply or a copied text, however it trickles in, ends after this long or this many bytes: no
// real answer comes near either.
const int TEXT_LIMIT_MS = 30000;
const int MAX_REPLY = 64 * 1024;
const int MAX_COPY = 1024 * 1024;
// A bulk transfer fails after this long without a byte, or an attempt when that is longer.
const int TRANSFER_SILENCE_MS = 5000;
// After its ESC a transfer reads on at most this long, for a station that ignores it.
const int ESC_GRACE_MS = 300;
// The pause in which bytes nobody asked for are thrown away, before the prompt is looked for
// on a line that is not in step.
const int DRAIN_PAUSE_MS = 100;
// A drain gives up on a line that never falls quiet.
const int DRAIN_LIMIT_MS = 2000;
// Added to the slowest answer seen: how long the line must stay quiet before nothing more of
// an earlier answer can come.
const int QUIET_MARGIN_MS = 100;

enum LineResult
{
    LINE_OK,
    LINE_LATE,    // the wait ran out
    LINE_ABORTED, // the user gave up
    LINE_BROKEN,  // the port failed, or the text outgrew any real answer
};

// The reading side of a driver's link. Every wait has a deadline by the clock and ends at once
// on an abort. Every read of a driver goes through it: the bytes a bulk stream read past its end
// are kept for the next read.
class DriverLink
{
public:
    DriverLink(ComInterface* port, Clock& clock, const std::atomic<bool>& abort)
        : m_port(port), m_clock(clock), m_abort(abort)
    {
    }

    int64_t Now() const;
    bool Aborted() const { return m_abort; }

    // How late this link answers: the time since sentAt of an answer that has just come is
    // noted; a line that has been quiet for QuietMs has nothing more on its way.
    void NoteAnswer(int64_t sentAt);
    int QuietMs() const { return m_slowestAnswerMs + QUIET_MARGIN_MS; }
    // How long one attempt at an awaited byte lasts on this link.
    int AttemptMs() const { return std::max(ATTEMPT_MS, QuietMs()); }
    // A new link, whose answer times are not known yet.
    void ForgetAnswers()
    {
        m_slowestAnswerMs = 0;
        m_owed.clear();
    }

    // Sends count CRs, each of which the station answers with a prompt; false when not all of
    // them went out.
    bool SendCrs(int count);
    // The prompt (one of `prompts`) that answers the oldest CR still owed one, within waitMs;
    // whatever else comes first (echoes, stray bytes) is passed over. 0 when none came.
    char AwaitOwedPrompt(const char* prompts, int waitMs);
    // Looks for one of `prompts` for searchMs, or an attempt when that is longer: one CR, waited
    // for as long as any answer, then bursts of three CRs. Every CR is owed its prompt, and the
    // prompts come in the order of the CRs, so the first one to come tells how late this link
    // answers, counted from the oldest CR still owed one. The others are read before this
    // returns: each comes within an attempt of its CR, or of the prompt before it on a station
    // that works off its lines one after another; one that does not was lost on the way. The
    // first prompt, or 0 when none came or the owed ones were not all in by the end of the
    // search: the line is not in step then.
    char FindPrompt(const char* prompts, int searchMs);

    // One byte within waitMs.
    LineResult ReadByte(char* c, int waitMs);
    // One byte within waitMs, and before the clock reaches `deadline`.
    LineResult ReadByteBefore(char* c, int64_t deadline, int waitMs);
    // len bytes within waitMs in all; *got tells how many came.
    LineResult ReadBlock(char* buf, int len, int waitMs, int* got);
    // A reply: bytes found in `skip` before the first other byte are left out, the text then
    // runs up to a byte found in `ends`, which is read but not kept. Each byte may take
    // `attempts` attempts; the whole at most TEXT_LIMIT_MS and MAX_REPLY bytes.
    LineResult ReadText(std::string* text, const char* ends, const char* skip, int attempts);
    // Copies bytes to out (when given) up to `end`, which is read but not copied; each byte may
    // take an attempt, the whole TEXT_LIMIT_MS and MAX_COPY bytes.
    LineResult CopyUntil(char end, OutStreamInterface* out);
    // Reads until one of `prompts` arrives, within waitMs in all; 0 when none came.
    char AwaitPrompt(const char* prompts, int waitMs);
    // Throws away what arrives until the line has been quiet for quietMs, reading in blocks;
    // gives up after limitMs. True when the line fell quiet.
    bool Drain(int quietMs, int limitMs = DRAIN_LIMIT_MS);
    // Drains until the line has been quiet for QuietMs: nothing of an answer is on its way then,
    // and no prompt is owed any more.
    bool DrainQuiet();
    // Clears the line before a command. In step, every answer has been read through to its
    // prompt, so what is on the line came unasked and is already there: no pause is needed. Out
    // of step, the late answer to a command that failed, or the rest of a transfer that was
    // stopped, may still be on its way: false when the line does not fall quiet.
    bool DrainBeforeCommand(bool inStep);
    // One CR, and the prompt (one of `prompts`) that answers it; 0 when none came.
    char WakePrompt(const char* prompts);

    enum StreamEnd { STREAM_DONE, STREAM_ABORTED, STREAM_SILENT, STREAM_BROKEN };
    // A bulk stream, read without waiting, at most `wanted()` bytes a time (0 ends it as done),
    // each chunk handed to `feed`, which returns how many bytes of it belong to the stream. While
    // an abort stands, the port's abort is raised again and `escape(fresh)` runs before each read
    // (fresh: nothing came since the last one); ESC_GRACE_MS after the first, the stream ends as
    // aborted. A transfer's silence without a byte ends it as silent.
    StreamEnd Stream(const std::function<int()>& wanted, const std::function<int(const char*, int)>& feed,
                     const std::function<void(bool fresh)>& escape);

private:
    void Pause(int64_t waitedMs);
    // What has arrived, kept bytes first: at most len, 0 when nothing, below 0 on a port error.
    int Read(char* buf, int len);

    ComInterface* m_port;
    Clock& m_clock;
    const std::atomic<bool>& m_abort;
    std::string m_kept;
    int m_slowestAnswerMs = 0;
    std::deque<int64_t> m_owed; // when each CR still owed its prompt went out, oldest first
};

// Hands the bytes to `decoder` one by one until `done()`; returns how many it took, so that what
// follows the end of a stream stays on the line.
int FeedUntil(OutStreamInterface& decoder, const char* data, int n, const std::function<bool()>& done);

// The text and a CR, in one timed write; true when every byte went out.
bool SendCommandLine(ComInterface* port, const std::string& text);
// The lines of a list reply: split at CR, empty ones skipped, each trimmed of CR and LF.
std::vector<std::string> ReplyTokens(const std::string& reply);
// The station's answer to a command it does not carry out (one it does not know, or arguments it
// will not take). A command that only does something has failed when this is its reply.
bool IsRefusal(const std::string& reply);
// The program state of a PROGSTAT reply: "0" 2, "1" 1, "2" 3, anything else 0.
int ProgramStatusFromReply(const std::string& reply);
// A DATE reply read as "integer, one separator character, integer, one separator character,
// integer" (blanks before each number allowed; from the first item that is not a number on, the
// items are 0) into day, month and year; `completeYear` then makes the year a full one. False,
// with the outputs untouched, when that date cannot exist (Gregorian calendar).
bool ReadDateReply(const std::string& reply, void (*completeYear)(int date[3]), int* day, int* month, int* year);
// A TIME reply read the same way into hour, minute and second; false, with the outputs
// untouched, when that time cannot exist.
bool ReadTimeReply(const std::string& reply, int* hour, int* minute, int* second);
// A program image in blocks of 10 bytes, 10 ms apart, then its CRC-16, high byte first. Stops at
// the first write the link refuses and at an abort; false then.
bool SendImageWithCrc(ComInterface* port, DriverLink& link, InStreamInterface* in);
// Reads the two CRC-16 bytes that follow a received image; true when they check against `crc`,
// the CRC of the image.
bool CrcTrailerChecks(DriverLink& link, Crc16 crc);
// Copies the reply to a terminal command byte by byte up to and including `prompt`. The copy
// ends at the attempt without a byte that follows `tolerance` of them in a row; a prompt that
// comes only after `tolerance` of them still comes too late. True when the prompt came in time.
bool CopyTerminalReply(DriverLink& link, char prompt, int tolerance, OutStreamInterface* out);

#endif
