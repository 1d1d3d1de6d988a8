#ifndef FUZZ_DECODER_FUZZ_H
#define FUZZ_DECODER_FUZZ_H

// A record or dump decoder must decode the same whether a stream arrives whole or in chunks. A
// fuzz input is one byte that seeds the chunking, then the stream; any difference aborts.

#include "../tests/support/decoderruns.h"
#include "fuzz_chunks.h"

#include <cstdio>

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
