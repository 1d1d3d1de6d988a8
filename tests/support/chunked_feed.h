#ifndef TESTS_CHUNKED_FEED_H
#define TESTS_CHUNKED_FEED_H

// A stream parser must answer the same however its input is cut into chunks. These helpers feed
// one byte stream to fresh sinks cut in different ways and compare what each one reported.
//   make():        a new sink (a pointer-like owner of something with Write)
//   collect(sink): what the sink reported, any type with == and printing

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

// The bytes the sink's Writes accepted in total, and what collect saw afterwards.
template <class Make, class Collect>
auto FeedCut(Make make, Collect collect, const std::vector<unsigned char>& bytes,
             const std::vector<size_t>& cuts)
{
    auto sink = make();
    long taken = 0;
    size_t from = 0;
    auto feedUpTo = [&](size_t to) {
        taken += sink->Write(bytes.data() + from, static_cast<int>(to - from));
        from = to;
    };
    for (size_t cut : cuts)
        feedUpTo(cut);
    feedUpTo(bytes.size());
    return std::make_pair(taken, collect(*sink));
}

// Runs a stream of n bytes whole, one byte at a time, and split in two at every offset (empty
// chunks included): run(cuts) feeds it cut at those offsets and returns what came out. Expects
// every way to match the whole run, and returns that.
template <class Run> auto RunEveryWay(Run run, size_t n)
{
    auto whole = run(std::vector<size_t>{});

    std::vector<size_t> everyByte;
    for (size_t at = 1; at < n; ++at)
        everyByte.push_back(at);
    EXPECT_EQ(run(everyByte), whole) << "fed one byte at a time";

    for (size_t at = 0; at <= n; ++at) {
        auto split = run(std::vector<size_t>{at});
        if (split != whole) {
            EXPECT_EQ(split, whole) << "split at offset " << at;
            break;
        }
    }
    return whole;
}

// The same for a sink made afresh for each way.
template <class Make, class Collect>
auto FeedEveryWay(Make make, Collect collect, const std::vector<unsigned char>& bytes)
{
    return RunEveryWay([&](const std::vector<size_t>& cuts) { return FeedCut(make, collect, bytes, cuts); },
                       bytes.size());
}

#endif
