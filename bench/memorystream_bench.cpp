#include "streams/memorystream.h"

#include <benchmark/benchmark.h>
#include <vector>

// Goal: at least 100 MB/s through single Write and Read calls of 256 bytes in a Release build.
static void BM_MemoryStreamWriteRead(benchmark::State& state)
{
    const int chunk = 256;
    MemoryStream ring;
    std::vector<char> in(chunk, 'x'), out(chunk);
    // Half full, so the positions keep wrapping around the end of the ring.
    for (int filled = 0; filled < MemoryStream::kCapacity / 2; filled += chunk)
        ring.Write(in.data(), chunk);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ring.Write(in.data(), chunk));
        benchmark::DoNotOptimize(ring.Read(out.data(), chunk));
        benchmark::ClobberMemory();
    }
    // Each iteration moves the chunk through the ring once.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * chunk);
}
BENCHMARK(BM_MemoryStreamWriteRead);
