#include "ports/logportdata.h"

#include <benchmark/benchmark.h>

// The drivers read replies byte by byte: each byte is one recorded chunk.
static void BM_CaptureSingleBytesAndMerge(benchmark::State& state)
{
    const int bytes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LogPortData data;
        for (int i = 0; i < bytes; ++i) {
            const char b = static_cast<char>(i);
            data.Add(i % 64 == 0 ? LOGPACKET_OUT : LOGPACKET_IN, &b, 1);
        }
        data.Merge();
        benchmark::DoNotOptimize(data.m_merged.size());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_CaptureSingleBytesAndMerge)->Arg(1 << 16);
