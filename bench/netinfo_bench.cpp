// Parse throughput of the network-information and sensor-descriptor parsers on generated
// streams of more than 10 MB, fed in chunks of the size given as the argument (the driver reads
// at most 100 bytes at a time).
#include "../tests/support/netinfo_streams.h"
#include "decoders/netinfoparser.h"
#include "decoders/orvaneprogparser.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Generators append whole records until the stream reaches 10 MiB, so each ends a little past it.
const size_t kStreamBytes = 10 * 1024 * 1024;

Bytes NetworkStream()
{
    // The stream opens with CR LF before the first node record.
    Bytes stream = {'\r', '\n'};
    for (unsigned id = 0; stream.size() < kStreamBytes; ++id) {
        // The id is masked to 16 and 8 bits, so for id 300 the two fields are 300 and 44.
        Bytes node = NodeRecord(id & 0xFFFF, id & 0xFF, 8, "Nodo " + std::to_string(id));
        stream.insert(stream.end(), node.begin(), node.end());
        // Eight channel records follow each node.
        for (int c = 0; c < 8; ++c) {
            Bytes channel = ChannelRecord("Canal " + std::to_string(c), "Temperatura del aire", c * 17, id);
            stream.insert(stream.end(), channel.begin(), channel.end());
        }
    }
    // A single 0xCC byte closes the stream after the last channel.
    stream.push_back(0xCC);
    return stream;
}

Bytes DescriptorTable()
{
    Bytes table;
    while (table.size() < kStreamBytes) {
        // The same descriptor is repeated until the size is reached.
        Bytes record = DescriptorRecord("TEMPAIRE", "degC", 3, 8, {0, -40, 1, 60, 2, 80, 3, 100}, 600, 2);
        table.insert(table.end(), record.begin(), record.end());
    }
    return table;
}

// Nodes and channels are counted together; the end marker and errors are ignored.
struct CountingNetInfo : NetInfoParser
{
    long records = 0;
    void OnNode(const NodeInfo&) override { ++records; }
    void OnChannel(const ChannelInfo&) override { ++records; }
    void OnEndMarker() override {}
    void OnError() override {}
};

struct CountingDescriptors : OrvaneDescriptorTableParser
{
    long records = 0;
    void OnDescriptor(const SensorDescriptor&) override { ++records; }
};

template <class Parser> void Parse(benchmark::State& state, const Bytes& stream)
{
    // The argument sets the chunk size: 100 matches the driver's largest read, and 65536 feeds
    // large blocks.
    const size_t chunk = state.range(0);
    long records = 0;
    for (auto _ : state) {
        Parser parser;
        // The last chunk is shorter: a 250-byte stream with chunk 100 gives writes of 100, 100 and
        // 50.
        for (size_t at = 0; at < stream.size(); at += chunk)
            parser.Write(stream.data() + at, static_cast<int>(std::min(chunk, stream.size() - at)));
        // Only the last iteration's count is reported.
        records = parser.records;
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = double(records);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

void BM_NetInfoParser(benchmark::State& state)
{
    // Built once, on the first run, and shared by both chunk sizes.
    static const Bytes stream = NetworkStream();
    Parse<CountingNetInfo>(state, stream);
}

void BM_DescriptorTableParser(benchmark::State& state)
{
    static const Bytes table = DescriptorTable();
    Parse<CountingDescriptors>(state, table);
}

} // namespace

BENCHMARK(BM_NetInfoParser)->Arg(100)->Arg(65536)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescriptorTableParser)->Arg(100)->Arg(65536)->Unit(benchmark::kMillisecond);
