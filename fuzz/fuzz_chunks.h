#ifndef FUZZ_FUZZ_CHUNKS_H
#define FUZZ_FUZZ_CHUNKS_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Feeds the bytes to sink in chunks of 0 to 100 bytes (a port read gives at most 100), their
// lengths drawn from a small generator on seed, so one fuzz input also fixes its cuts. Returns the
// total the sink's Writes accepted.
template <class Sink> long FeedInRandomChunks(Sink& sink, const uint8_t* data, size_t size, uint32_t seed)
{
    uint32_t state = seed * 2654435761u + 1;
    long taken = 0;
    size_t at = 0;
    while (at < size) {
        state = state * 1664525u + 1013904223u;
        size_t length = std::min<size_t>((state >> 24) % 101, size - at);
        taken += sink.Write(data + at, static_cast<int>(length));
        at += length;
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
