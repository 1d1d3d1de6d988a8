#ifndef FUZZ_FUZZ_CHUNKS_H
#define FUZZ_FUZZ_CHUNKS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Chunk sizes that add up to total, drawn from seed, so that one fuzz input also fixes its cuts:
// empty and tiny chunks, chunks inside an item, chunks across a dump page, and the rest at once.
inline std::vector<size_t> RandomChunkSizes(uint32_t seed, size_t total)
{
    uint32_t state = 0x9E3779B9u ^ seed;
    std::vector<size_t> sizes;
    size_t left = total;
    while (left > 0) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        size_t n;
        switch (state & 7) {
        case 0:
        case 1: n = (state >> 8) % 4; break;
        case 2:
        case 3:
        case 4: n = 1 + (state >> 8) % 16; break;
        case 5:
        case 6: n = 1 + (state >> 8) % 300; break;
        default: n = left; break;
        }
        n = std::min(n, left);
        sizes.push_back(n);
        left -= n;
    }
    return sizes;
}

// Feeds the bytes to sink in the chunks drawn from seed; the total the sink's Writes accepted.
template <class Sink> long FeedInRandomChunks(Sink& sink, const uint8_t* data, size_t size, uint32_t seed)
{
    long taken = 0;
    size_t at = 0;
    for (size_t n : RandomChunkSizes(seed, size)) {
        taken += sink.Write(data + at, static_cast<int>(n));
        at += n;
    }
    return taken;
}

// A fuzz input is one byte that fixes the cuts, then the stream.
struct FuzzInput
{
    uint32_t seed;
    const uint8_t* stream;
    size_t size;
};

// Feeds the stream whole to whole and in random chunks to a fresh recorder; aborts unless both
// took the same bytes and recorded the same events. Returns the bytes taken.
template <class Recorder> long CompareWholeAndChunked(const FuzzInput& in, Recorder& whole)
{
    long taken = whole.Write(in.stream, static_cast<int>(in.size));
    Recorder chunked;
    if (FeedInRandomChunks(chunked, in.stream, in.size, in.seed) != taken || chunked.events != whole.events)
        std::abort();
    return taken;
}

#endif
