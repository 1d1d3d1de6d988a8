#ifndef SIM_LINEOUTPUT_H
#define SIM_LINEOUTPUT_H

#include "simtime.h"

#include <deque>
#include <string>

// The bytes a station has put on its line, each reaching the far end when the line rate lets it.
// A baud rate of 0 means an ideal line: queued bytes arrive at once.
class LineOutput
{
public:
    // Also for what is still queued: a rate changed midway carries the rest at the new rate.
    void SetBaud(int baud);

    // Queues bytes that start out at `start` or when the line is free, whichever is later.
    // Returns an id for Arrived and Cut.
    int64_t Push(const std::string& bytes, SimTime start);
    // Moves at most len bytes that have arrived by `now` into buf.
    int Take(char* buf, int len, SimTime now);
    // When the next byte arrives (it may already have); kSimNever when nothing is queued.
    SimTime NextArrival() const;
    // How many bytes of block `id` have arrived by `now` (all of them once the block is gone).
    size_t Arrived(int64_t id, SimTime now) const;
    // Keeps the first `keep` bytes of block `id` and drops the rest of it and every later block.
    void Cut(int64_t id, size_t keep);
    void Clear() { m_blocks.clear(); }
    bool Empty() const { return m_blocks.empty(); }
    // When the line will have carried everything queued.
    SimTime FreeAt() const;

private:
    struct Block
    {
        int64_t id;
        std::string bytes;
        SimTime start;
        size_t taken;
        SimTime asked; // the start it was queued with
    };
    SimTime ArrivalOf(const Block& b, size_t index) const;
    size_t ArrivedIn(const Block& b, SimTime now) const;
    const Block* Find(int64_t id) const;

    std::deque<Block> m_blocks;
    int m_baud = 0;
    int64_t m_nextId = 1;
    int64_t m_firstId = 1; // ids below this have been taken whole
};

#endif
