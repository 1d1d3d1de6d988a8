/*
 * Runs the memory-dump decoder on each fuzz input, whole and chunked, and aborts when the two
 * differ.
 */
#include "decoder_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckChunkingAgrees(data, size, DecodeMemDump);
    return 0;
}
