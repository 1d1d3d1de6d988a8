// Decoding speed of the record and dump decoders, in MB of input per second, on generated
// streams of more than 10 MB fed in port-sized chunks.

#include "../tests/support/streambuilders.h"
#include "decoders/orvanebinparser.h"
#include "decoders/orvanememdumpparser.h"
#include "decoders/selviobinparser.h"

#include <benchmark/benchmark.h>

using namespace streams;

namespace {

// Each generator appends whole records until the stream reaches this size, so a stream ends
// slightly past 12,000,000 bytes.
const std::size_t kStreamSize = 12 * 1000 * 1000;
const int kValuesPerRecord = 12;
// Each decoder Write gets at most this many bytes; the last chunk gets whatever remains.
const int kChunkSize = 4096;

// Accepts every byte a decoder emits and only counts it, so the time measured is the decoder's
// own.
struct CountingSink : OutStreamInterface
{
    std::size_t count = 0;

    int Write(const void*, int size) override
    {
        count += std::size_t(size);
        return size;
    }
};

// Temperatures and the like with a few decimals, and now and then a missing value.
uint32_t SampleBits(int record, int column)
{
    // A multiple of 50, such as record 48 with column 2, gives this fixed bit pattern instead of a
    // reading.
    if ((record + column) % 50 == 0)
        return 0x7F800000;
    // The remainder is taken before the division, so for record 1 and column 2: 37 + 22 = 59, 59 %
    // 1000 = 59, 59 / 100.0 = 0.59, and the value is 20.59.
    return FloatBits(float(column * 10 + (record * 37 + column * 11) % 1000 / 100.0));
}

std::string SelvioStream()
{
    std::string s = "DATOS\rEstacion 7;T;HR;P;V\r";
    // Timestamps step by 600 per record.
    for (int r = 0; s.size() < kStreamSize; ++r) {
        s += "\x02" + SelvioTimestamp(900000000u + 600u * r);
        for (int c = 0; c < kValuesPerRecord; ++c)
            s += SelvioValueBits(SampleBits(r, c));
    }
    // The closing byte is appended once, after the last record.
    return s + "\x03";
}

std::string OrvaneStream()
{
    std::string s = "DATA\r\n#*Estacion 7;T;HR;P;V\r";
    for (int r = 0; s.size() < kStreamSize; ++r) {
        std::string items = OrvaneTimestamp(500000000u + 600u * r);
        for (int c = 0; c < kValuesPerRecord; ++c)
            items += OrvaneValueBits(SampleBits(r, c));
        s += OrvaneRecord(items);
    }
    return s + "\x04";
}

std::string MemDumpStream()
{
    std::string data;
    while (data.size() < kStreamSize) {
        // The record index comes from the bytes built so far divided by 64, not from a record
        // count, so timestamps advance 600 per 64 bytes of data.
        int r = int(data.size() / 64);
        std::string record = DumpRecordStart() + DumpTimestampRun() +
                             DumpWord(500000000u + 600u * r) + DumpValueRun();
        for (int c = 0; c < kValuesPerRecord; ++c)
            record += DumpWord(SampleBits(r, c));
        data += record + DumpRecordEnd();
    }
    return DumpStream(DumpPages(data));
}

// Builds a new sink and decoder in every iteration so no decoder state carries over, then feeds
// the whole stream in kChunkSize pieces.
template <class Decoder> void Decode(benchmark::State& state, const std::string& stream)
{
    for (auto _ : state) {
        CountingSink sink;
        Decoder decoder(&sink);
        for (std::size_t pos = 0; pos < stream.size(); pos += kChunkSize) {
            std::size_t n = std::min<std::size_t>(kChunkSize, stream.size() - pos);
            // The decoder's return value is ignored; only time and output matter.
            decoder.Write(stream.data() + pos, int(n));
        }
        benchmark::DoNotOptimize(sink.count);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
    // Marked as a rate, so this counter is divided by elapsed time and reads as decimal megabytes
    // per second.
    state.counters["MB"] = benchmark::Counter(double(state.iterations()) * stream.size() / 1e6,
                                              benchmark::Counter::kIsRate);
}

// The end detector takes no sink: raw Selvio data goes straight to the caller's.
struct SelvioEndDetector : SelvioParserForEofDetection
{
    // The sink argument is accepted and dropped only so that Decode can construct this type like
    // the others.
    explicit SelvioEndDetector(OutStreamInterface*) {}
};

// Each stream is built once, on first use.
const std::string& Selvio()
{
    // The stream is built on the first call. The call runs as an argument to Decode, so building
    // it falls before the timed loop.
    static const std::string stream = SelvioStream();
    return stream;
}
const std::string& Orvane()
{
    static const std::string stream = OrvaneStream();
    return stream;
}
const std::string& MemDump()
{
    static const std::string stream = MemDumpStream();
    return stream;
}

// The text and raw benchmarks of each family decode the same cached stream.
void SelvioText(benchmark::State& s) { Decode<SelvioBinToAsciiFilter>(s, Selvio()); }
void SelvioRaw(benchmark::State& s) { Decode<SelvioEndDetector>(s, Selvio()); }
void OrvaneText(benchmark::State& s) { Decode<OrvaneBinToAsciiFilter>(s, Orvane()); }
void OrvaneRaw(benchmark::State& s) { Decode<OrvaneBinToNativeFilter>(s, Orvane()); }
void MemDumpText(benchmark::State& s) { Decode<OrvaneMemDumpToAsciiFilter>(s, MemDump()); }
void MemDumpRaw(benchmark::State& s) { Decode<OrvaneMemDumpToNativeFilter>(s, MemDump()); }

} // namespace

BENCHMARK(SelvioText)->Unit(benchmark::kMillisecond);
BENCHMARK(SelvioRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(OrvaneText)->Unit(benchmark::kMillisecond);
BENCHMARK(OrvaneRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(MemDumpText)->Unit(benchmark::kMillisecond);
BENCHMARK(MemDumpRaw)->Unit(benchmark::kMillisecond);
