// The network-information parser must report the same records, take the same bytes and end the
// same way whether a stream arrives whole or cut into chunks.
#include "../tests/support/netinfo_recorder.h"
#include "fuzz_chunks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const FuzzInput in{data[0], data + 1, size - 1};
    NetInfoRecorder whole;
    long taken = CompareWholeAndChunked(in, whole);
    if (taken > long(in.size) || (!whole.m_finished && taken != long(in.size)))
        std::abort();

    NetInfoParserForEndDetection detector;
    bool onMarker = !whole.events.empty() && whole.events.back() == "end";
    if (FeedInRandomChunks(detector, in.stream, in.size, in.seed ^ 0x5A) != taken ||
        detector.m_finished != whole.m_finished || detector.EndedOnMarker() != onMarker)
        std::abort();
    return 0;
}
