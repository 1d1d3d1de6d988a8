#ifndef TESTS_SUPPORT_DECODERRUNS_H
#define TESTS_SUPPORT_DECODERRUNS_H

// Runs of the record and dump decoders that note everything they produce: every callback in
// order, the text filter's output, the raw output and the end flag. Header-only, so that the fuzz
// targets and benchmarks can use it too.

#include "decoders/orvanebinparser.h"
#include "decoders/orvanememdumpparser.h"
#include "decoders/selviobinparser.h"
#include "stringstreams.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

struct DecodeResult
{
    std::string calls; // one line per callback
    std::string text;  // what the text filter wrote
    std::string raw;   // what the raw filter wrote (not for Selvio: raw retrieval bypasses it)
    std::string done;  // the end flag the driver polls, after the last chunk

    bool operator==(const DecodeResult& o) const
    {
        return calls == o.calls && text == o.text && raw == o.raw && done == o.done;
    }
    bool operator!=(const DecodeResult& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& os, const DecodeResult& r)
{
    return os << "calls:\n" << r.calls << "text: \"" << r.text << "\"\nraw size: " << r.raw.size()
              << "\ndone: " << r.done << "\n";
}

// chunkSizes add up to bytes.size(); a size may be 0.
using ChunkSizes = std::vector<std::size_t>;

template <class... Parsers>
void FeedInChunks(const std::string& bytes, const ChunkSizes& chunkSizes, Parsers&... parsers)
{
    std::size_t pos = 0;
    for (std::size_t n : chunkSizes) {
        (parsers.Write(bytes.data() + pos, int(n)), ...);
        pos += n;
    }
}

// Recorders: one log line per callback.
template <class Parser> class FieldRecorder : public Parser
{
public:
    std::string log;

    void OnValue(std::string value) override { log += "value " + value + "\n"; }
    void OnDate(std::string date) override { log += "date " + date + "\n"; }
    void OnTime(std::string time) override { log += "time " + time + "\n"; }
    void OnEnd() override { log += "end\n"; }
};

template <class Parser> class DataRecorder : public FieldRecorder<Parser>
{
public:
    void OnHeader(std::string header) override { this->log += "header " + header + "\n"; }
    void OnCrcError() override { this->log += "crc error\n"; }
    void OnError() override { this->log += "error\n"; }
};

struct SelvioRecorder : DataRecorder<SelvioBinParser>
{
    void OnRecordStart() override { log += "record\n"; }
};

struct OrvaneRecorder : DataRecorder<OrvaneBinParser>
{
    void OnRecordEnd() override { log += "record end\n"; }
};

struct MemDumpRecorder : FieldRecorder<OrvaneMemDumpParser>
{
    void OnRecordStart() override { log += "record\n"; }
    void OnRecordEnd() override { log += "record end\n"; }
    void OnSize(std::string size) override { log += "size " + size + "\n"; }
    void OnSyncError() override { log += "sync error\n"; }
    void OnRecordEndNotFound() override { log += "record end not found\n"; }
    void OnException() override { log += "exception\n"; }
    void OnPageStart() override { log += "page\n"; }
};

// Each decode feeds the same chunks to a recorder, the text filter and the raw filter (for Selvio
// the end detector).
using DecodeFn = DecodeResult (*)(const std::string& bytes, const ChunkSizes& chunkSizes);

inline DecodeResult DecodeSelvio(const std::string& bytes, const ChunkSizes& chunkSizes)
{
    SelvioRecorder recorder;
    StringOutStream text;
    SelvioBinToAsciiFilter textFilter(&text);
    SelvioParserForEofDetection eof;
    FeedInChunks(bytes, chunkSizes, recorder, textFilter, eof);
    return {recorder.log, text.text, std::string(), eof.m_eof ? "eof" : "no eof"};
}

inline DecodeResult DecodeOrvane(const std::string& bytes, const ChunkSizes& chunkSizes)
{
    OrvaneRecorder recorder;
    StringOutStream text, raw;
    OrvaneBinToAsciiFilter textFilter(&text);
    OrvaneBinToNativeFilter rawFilter(&raw);
    FeedInChunks(bytes, chunkSizes, recorder, textFilter, rawFilter);
    return {recorder.log, text.text, raw.text, recorder.m_finished ? "finished" : "not finished"};
}

inline DecodeResult DecodeMemDump(const std::string& bytes, const ChunkSizes& chunkSizes)
{
    MemDumpRecorder recorder;
    StringOutStream text, raw;
    OrvaneMemDumpToAsciiFilter textFilter(&text);
    OrvaneMemDumpToNativeFilter rawFilter(&raw);
    FeedInChunks(bytes, chunkSizes, recorder, textFilter, rawFilter);
    return {recorder.log, text.text, raw.text, "remaining " + std::to_string(recorder.m_remaining)};
}

#endif
