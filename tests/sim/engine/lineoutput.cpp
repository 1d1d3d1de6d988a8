/*
 * Models a serial line as a queue of pushed blocks, where byte i of a block arrives at its start
 * plus (i+1) byte times of ten bits at m_baud. Push starts a block no earlier than FreeAt, so
 * blocks follow one another without overlap; Take hands arrived bytes from the front block to the
 * reader and drops a block once it is read whole, raising m_firstId so Arrived still reports it
 * complete. SetBaud and Cut rewrite the queue in place.
 */
#include "lineoutput.h"

#include <algorithm>
#include <cstring>

namespace {
// Ten bit times per byte (start, eight data bits, stop), in microseconds times the baud rate.
const int64_t kByteTimesBaud = 10 * 1000000LL;
} // namespace

void LineOutput::SetBaud(int baud)
{
    m_baud = baud;
    for (size_t i = 1; i < m_blocks.size(); ++i) {
        const Block& before = m_blocks[i - 1];
        // Each later block restarts at its asked time or when the block before now ends, whichever
        // is later, keeping the blocks back to back; the first block keeps its start.
        m_blocks[i].start = std::max(m_blocks[i].asked, ArrivalOf(before, before.bytes.size() - 1));
    }
}

SimTime LineOutput::ArrivalOf(const Block& b, size_t index) const
{
    if (m_baud <= 0)
        return b.start;
    int64_t bits = static_cast<int64_t>(index + 1) * kByteTimesBaud;
    // Rounds up: at 9600 baud, byte 0 arrives 10000000/9600 = 1041.67, hence 1042, after the
    // start.
    return b.start + (bits + m_baud - 1) / m_baud;
}

size_t LineOutput::ArrivedIn(const Block& b, SimTime now) const
{
    if (now < b.start)
        return 0;
    if (m_baud <= 0)
        return b.bytes.size();
    // Rounds down, so a byte counts only once its whole ten bit times have passed, matching
    // ArrivalOf.
    int64_t n = (now - b.start) * m_baud / kByteTimesBaud;
    return static_cast<size_t>(std::min<int64_t>(n, static_cast<int64_t>(b.bytes.size())));
}

const LineOutput::Block* LineOutput::Find(int64_t id) const
{
    for (const Block& b : m_blocks)
        if (b.id == id)
            return &b;
    return nullptr;
}

SimTime LineOutput::FreeAt() const
{
    if (m_blocks.empty())
        return 0;
    const Block& last = m_blocks.back();
    return ArrivalOf(last, last.bytes.size() - 1);
}

int64_t LineOutput::Push(const std::string& bytes, SimTime start)
{
    // 0 is never a block id, since ids start at 1.
    if (bytes.empty())
        return 0;
    Block b{m_nextId++, bytes, std::max(start, FreeAt()), 0, start};
    m_blocks.push_back(std::move(b));
    return m_blocks.back().id;
}

int LineOutput::Take(char* buf, int len, SimTime now)
{
    int n = 0;
    while (n < len && !m_blocks.empty()) {
        Block& b = m_blocks.front();
        size_t ready = ArrivedIn(b, now) - b.taken;
        size_t count = std::min(ready, static_cast<size_t>(len - n));
        std::memcpy(buf + n, b.bytes.data() + b.taken, count);
        b.taken += count;
        n += static_cast<int>(count);
        // Stops at a partly read block: later blocks start after it ends.
        if (b.taken < b.bytes.size())
            break;
        m_firstId = b.id + 1;
        m_blocks.pop_front();
    }
    return n;
}

SimTime LineOutput::NextArrival() const
{
    if (m_blocks.empty())
        return kSimNever;
    const Block& b = m_blocks.front();
    return ArrivalOf(b, b.taken);
}

size_t LineOutput::Arrived(int64_t id, SimTime now) const
{
    if (const Block* b = Find(id))
        return ArrivedIn(*b, now);
    // SIZE_MAX marks a block taken whole, meaning everything arrived; ids never pushed or dropped
    // by Cut or Clear report 0.
    return id < m_firstId ? SIZE_MAX : 0;
}

void LineOutput::Cut(int64_t id, size_t keep)
{
    auto it = std::find_if(m_blocks.begin(), m_blocks.end(), [id](const Block& b) { return b.id == id; });
    if (it == m_blocks.end())
        return;
    // Never shrinks below the bytes already taken.
    it->bytes.resize(std::max(std::min(keep, it->bytes.size()), it->taken));
    m_blocks.erase(it + 1, m_blocks.end());
    if (it->taken == it->bytes.size())
        m_blocks.erase(it);
}
