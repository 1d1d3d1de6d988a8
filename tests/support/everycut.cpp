/*
 * Runs a decoder once for every way of cutting the input that RunEveryWay supplies.
 */
#include "everycut.h"

#include "chunked_feed.h"

DecodeResult DecodeEveryWay(DecodeFn decode, const std::string& bytes)
{
    return RunEveryWay(
        [&](const std::vector<size_t>& cuts) {
            // Turns cut offsets into chunk sizes. For 10 bytes, cuts {3} give {3, 7}, cuts {0}
            // give {0, 10}, and no cuts give {10}.
            ChunkSizes sizes;
            size_t from = 0;
            for (size_t cut : cuts) {
                sizes.push_back(cut - from);
                from = cut;
            }
            sizes.push_back(bytes.size() - from);
            return decode(bytes, sizes);
        },
        bytes.size());
}
