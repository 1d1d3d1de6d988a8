/*
 * Runs the byte-level side of a simulated station. Receive passes each incoming byte to Byte,
 * which fills an expected raw block, hands an ESC on, or assembles CR-ended lines for the
 * protocol. Take gives out what LineOutput has let reach the far end by a given time. BeginAnswer
 * fixes when each answer starts, and Send, Answer and SendBulk queue the protocol's bytes from
 * that moment. The faults in m_faults shape both directions, and m_sent, the count of bytes taken,
 * decides the drop.
 */
#include "simstation.h"

#include <algorithm>

namespace {
const char kCr = '\r';
const char kLf = '\n';
const char kEsc = 0x1B;
const char kNoise = '~';
const char kBabble = 'x';
const int64_t kMicrosPerSecond = 1000000;
} // namespace

std::vector<std::string> Transcript::Commands() const
{
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (!l.empty())
            out.push_back(l);
    return out;
}

SimStation::SimStation(std::unique_ptr<StationProtocol> protocol) : m_protocol(std::move(protocol)) {}

bool SimStation::Dropped() const
{
    // A dropAfter of -1 never drops; otherwise the link is down once m_sent reaches it.
    return m_faults.dropAfter >= 0 && m_sent >= m_faults.dropAfter;
}

void SimStation::Receive(const char* data, int len, SimTime now)
{
    // The station clock never moves back, whatever time a caller passes.
    m_now = std::max(m_now, now);
    // Bytes arriving after the drop are neither recorded nor handled.
    for (int i = 0; i < len && !Dropped(); ++i) {
        m_transcript.bytes += data[i];
        Byte(data[i]);
    }
}

void SimStation::Byte(char c)
{
    // While a raw block is expected every byte goes into it, CR and ESC included; the full block
    // goes to OnRawBytes with its answer timed like data, not like a line.
    if (m_rawWanted > 0) {
        m_raw += c;
        if (m_raw.size() == m_rawWanted) {
            std::string raw;
            raw.swap(m_raw);
            m_rawWanted = 0;
            BeginAnswer(false);
            m_protocol->OnRawBytes(*this, raw);
        }
        return;
    }
    if (c == kEsc) {
        BeginAnswer(false);
        m_protocol->OnEscape(*this, m_faults.onEscape);
        return;
    }
    // LF is dropped, so CR LF and a lone CR end a line alike.
    if (c == kLf)
        return;
    if (c != kCr) {
        m_pending += c;
        if (m_protocol->Echo())
            Echo(std::string(1, c));
        return;
    }
    std::string line;
    line.swap(m_pending);
    // A line end echoes as CR LF; an empty line echoes it only on a busy station.
    if (m_protocol->Echo() && (!line.empty() || m_faults.busy))
        Echo("\r\n");
    m_transcript.lines.push_back(line);
    BeginAnswer(true);
    // A refused line stays in the transcript but never reaches the protocol; an answer goes out
    // only when the refusal has a text.
    auto refused = m_faults.refusals.find(line);
    if (refused == m_faults.refusals.end())
        m_protocol->OnLine(*this, line);
    else if (refused->second)
        Send(m_protocol->Frame(*refused->second));
}

void SimStation::BeginAnswer(bool line)
{
    // A busy station queues its answers: with latency 100 ms, two lines arriving at time 0 start
    // answering at 100 ms and 200 ms, while raw data or an ESC adds nothing. Otherwise each answer
    // starts latency after now.
    if (m_faults.busy)
        m_answerAt = std::max(m_now, m_answerAt) + (line ? m_faults.latency : 0);
    else
        m_answerAt = m_now + m_faults.latency;
}

void SimStation::Echo(const std::string& bytes)
{
    // On a busy station the echo is queued at now, without latency; otherwise it is as late as an
    // answer.
    if (!m_faults.silent)
        m_line.Push(bytes, m_now + (m_faults.busy ? 0 : m_faults.latency));
}

int SimStation::Babble(char* buf, int len)
{
    if (m_babbleFrom < 0)
        m_babbleFrom = m_now;
    // The bytes due since babbling began, less those already given: at 100 a second, 0.5 s in with
    // 20 sent, 30 are due.
    const int64_t due = (m_now - m_babbleFrom) * m_faults.babble / kMicrosPerSecond - m_babbled;
    const int n = static_cast<int>(std::min<int64_t>(len, due));
    std::fill(buf, buf + n, kBabble);
    m_babbled += n;
    m_sent += n;
    return n;
}

int SimStation::Take(char* buf, int len, SimTime now)
{
    m_now = std::max(m_now, now);
    if (m_faults.babble > 0)
        return Babble(buf, len);
    // Reads are capped so that no more than dropAfter bytes are ever taken in all.
    if (m_faults.dropAfter >= 0)
        len = static_cast<int>(std::min<int64_t>(len, std::max<int64_t>(0, m_faults.dropAfter - m_sent)));
    int n = m_line.Take(buf, len, m_now);
    m_sent += n;
    return n;
}

SimTime SimStation::NextArrival() const
{
    if (m_faults.babble > 0)
        return m_babbleFrom < 0 ? m_now : m_babbleFrom + ((m_babbled + 1) * kMicrosPerSecond + m_faults.babble - 1) / m_faults.babble;
    return Dropped() ? kSimNever : m_line.NextArrival();
}

void SimStation::ResetLink()
{
    m_line.Clear();
    m_pending.clear();
    m_raw.clear();
    m_rawWanted = 0;
    // Clearing m_answerAt keeps a new connection's answers from waiting behind the old one's.
    m_answerAt = 0;
}

void SimStation::Send(const std::string& bytes, SimTime delay)
{
    // Bytes are queued from the answer's start plus delay, not from now.
    if (!m_faults.silent)
        m_line.Push(bytes, m_answerAt + delay);
}

void SimStation::SendPrompt(const std::string& prompt)
{
    // noiseBeforePrompt '~' bytes go ahead of the prompt in the same send.
    Send(std::string(m_faults.noiseBeforePrompt, kNoise) + prompt);
}

void SimStation::Answer(const std::string& word, const std::string& text, SimTime delay)
{
    // A reply fault for the word replaces the text; one without a value sends nothing.
    auto it = m_faults.replies.find(word);
    if (it == m_faults.replies.end())
        Send(m_protocol->Frame(text), delay);
    else if (it->second)
        Send(m_protocol->Frame(*it->second), delay);
}

int64_t SimStation::SendBulk(std::string bytes, bool* whole)
{
    *whole = true;
    // The byte is inverted before truncation, so damage at or beyond the cut never goes out.
    if (m_faults.damageAt >= 0 && m_faults.damageAt < static_cast<int64_t>(bytes.size()))
        bytes[m_faults.damageAt] = static_cast<char>(~bytes[m_faults.damageAt]);
    if (m_faults.truncateAfter >= 0 && m_faults.truncateAfter < static_cast<int64_t>(bytes.size())) {
        bytes.resize(m_faults.truncateAfter);
        *whole = false;
    }
    // A silent station returns id 0 and queues nothing.
    if (m_faults.silent)
        return 0;
    return m_line.Push(bytes, m_answerAt);
}

void SimStation::ExpectRaw(size_t count)
{
    // Any part-filled block from before is discarded.
    m_raw.clear();
    m_rawWanted = count;
}
