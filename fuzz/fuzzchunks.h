#ifndef FUZZ_FUZZCHUNKS_H
#define FUZZ_FUZZCHUNKS_H

// A fuzz input is one byte that seeds the chunking, then the stream. The stream is decoded once
// whole and once in chunks of random sizes; any difference aborts.

#include "../tests/support/decoderruns.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline ChunkSizes RandomChunkSizes(uint8_t seed, std::size_t total)
{
    uint32_t state = 0x9E3779B9u ^ seed;
    ChunkSizes sizes;
    std::size_t left = total;
    while (left > 0) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        std::size_t n;
        switch (state & 7) {
        case 0:
        case 1: n = (state >> 8) % 4; break; // empty and tiny chunks
        case 2:
        case 3:
        case 4: n = 1 + (state >> 8) % 16; break; // inside an item
        case 5:
        case 6: n = 1 + (state >> 8) % 300; break; // across a dump page
        default: n = left; break;
        }
        n = n < left ? n : left;
        sizes.push_back(n);
        left -= n;
    }
    return sizes;
}

inline void CheckChunkingAgrees(const uint8_t* data, std::size_t size, DecodeFn decode)
{
    if (size == 0)
        return;
    std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
    DecodeResult whole = decode(stream, {stream.size()});
    DecodeResult chunked = decode(stream, RandomChunkSizes(data[0], stream.size()));
    if (chunked != whole) {
        std::fprintf(stderr, "chunked decoding differs from whole decoding\n");
        std::abort();
    }
}

#endif
