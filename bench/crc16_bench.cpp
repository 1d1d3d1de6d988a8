/*
 * Measures how fast Crc16::UpdateBlock checksums a 256-byte and a 64 KiB block, with a fresh
 * checksum each iteration, reported in bytes per second.
 */
#include "streams/crc16.h"

#include <benchmark/benchmark.h>
#include <vector>

// Goal: at least 300 MB/s in a Release build.
static void BM_Crc16Block(benchmark::State& state)
{
    std::vector<unsigned char> block(state.range(0));
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>(i * 131 + 7);
    for (auto _ : state) {
        Crc16 crc;
        crc.UpdateBlock(block.data(), static_cast<unsigned>(block.size()));
        // Keeps the result in use so the checksum loop cannot be optimized away.
        benchmark::DoNotOptimize(crc.crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc16Block)->Arg(256)->Arg(64 * 1024);
