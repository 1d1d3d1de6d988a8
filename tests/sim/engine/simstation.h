#ifndef SIM_SIMSTATION_H
#define SIM_SIMSTATION_H

#include "lineoutput.h"
#include "stationfaults.h"
#include "stationprotocol.h"

#include <memory>
#include <string>
#include <vector>

// Everything a station received.
struct Transcript
{
    std::string bytes;              // every byte, as it came
    std::vector<std::string> lines; // every complete line without its CR, empty ones included

    // The lines that were not empty.
    std::vector<std::string> Commands() const;
};

// A simulated datalogger: bytes in, bytes out, at a given station time. Family-neutral; the
// family's protocol decides the answers. Not thread-safe: the servers lock around it.
class SimStation
{
public:
    explicit SimStation(std::unique_ptr<StationProtocol> protocol);

    StationFaults& Faults() { return m_faults; }
    void SetBaud(int baud) { m_line.SetBaud(baud); }
    StationProtocol& Protocol() { return *m_protocol; }
    const Transcript& GetTranscript() const { return m_transcript; }

    // Bytes from the far end, arriving at `now`.
    void Receive(const char* data, int len, SimTime now);
    // Bytes that have reached the far end by `now`.
    int Take(char* buf, int len, SimTime now);
    // When the next byte reaches the far end; kSimNever when the station sends nothing more.
    SimTime NextArrival() const;
    // The link has dropped (dropAfter); nothing more goes either way.
    bool Dropped() const;
    // Bytes taken from the station so far.
    int64_t Sent() const { return m_sent; }
    // A new connection: half a line and bytes not yet sent are forgotten.
    void ResetLink();

    // For the protocol.
    SimTime Now() const { return m_now; }
    // Bytes of the answer to what has just come, starting out `delay` after that answer would
    // (a station busy for a while).
    void Send(const std::string& bytes, SimTime delay = 0);
    // The family's prompt after `noiseBeforePrompt` stray bytes.
    void SendPrompt(const std::string& prompt);
    // An answer to the command `word`, framed, unless a fault replaces or mutes it.
    void Answer(const std::string& word, const std::string& text, SimTime delay = 0);
    // A bulk stream (data, program image) with the truncation and damage faults applied.
    // Returns an id for BulkLeft and CutBulk; *whole tells whether it went out entire.
    int64_t SendBulk(std::string bytes, bool* whole);
    // The bytes of a bulk stream that have left the station: those still on a slow link reach
    // the far end whatever the station does now.
    size_t BulkLeft(int64_t id) const { return m_line.Arrived(id, m_now + (m_faults.busy ? 0 : m_faults.latency)); }
    void CutBulk(int64_t id, size_t keep) { m_line.Cut(id, keep); }
    // The next `count` bytes are data for OnRawBytes, not lines.
    void ExpectRaw(size_t count);

private:
    void Byte(char c);
    // Something that takes an answer has come: when its answer starts out. A busy station works
    // on each line for a while; the data of a line (raw bytes, an ESC) it takes as it comes.
    void BeginAnswer(bool line);
    // What the station echoes of what it receives: a busy station sends it once it has sent
    // what it had to send before.
    void Echo(const std::string& bytes);
    int Babble(char* buf, int len);

    std::unique_ptr<StationProtocol> m_protocol;
    StationFaults m_faults;
    LineOutput m_line;
    Transcript m_transcript;
    SimTime m_now = 0;
    SimTime m_answerAt = 0; // when the answer to the last line, block or ESC starts out
    std::string m_pending; // the line being typed
    std::string m_raw;
    size_t m_rawWanted = 0;
    int64_t m_sent = 0;
    SimTime m_babbleFrom = -1;
    int64_t m_babbled = 0;
};

#endif
