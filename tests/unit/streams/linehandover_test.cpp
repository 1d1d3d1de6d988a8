#include "streams/linehandover.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Lines of different lengths, each carrying its number, so that a line made of two shows.
std::vector<std::string> NumberedLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
        lines.push_back("linea " + std::to_string(i) + " " + std::string(i * 7 % 41, 'x') + "\n");
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line;
    return text;
}

// Keeps what it takes as a text view does: told so, it drops its unfinished line first.
struct Taker
{
    void Take(LineHandOver& handOver)
    {
        LineHandOver::Taken taken = handOver.Take();
        if (taken.dropUnfinished) {
            const size_t lineFeed = kept.rfind('\n');
            kept.erase(lineFeed == std::string::npos ? 0 : lineFeed + 1);
        }
        kept += taken.text;
    }
    std::string kept;
};

// Every whole line kept is one of the source's, in the source's order, and an unfinished last
// line is the start of a later one: nothing is made of two lines.
void ExpectWholeLinesInOrder(const std::string& kept, const std::vector<std::string>& source)
{
    size_t next = 0, at = 0;
    for (size_t end; (end = kept.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = kept.substr(at, end + 1 - at);
        const auto found = std::find(source.begin() + next, source.end(), line);
        ASSERT_NE(found, source.end()) << "not a line of the source, or out of order: " << line;
        next = static_cast<size_t>(found - source.begin()) + 1;
    }
    const std::string tail = kept.substr(at);
    if (!tail.empty()) {
        EXPECT_TRUE(std::any_of(source.begin() + next, source.end(),
                                [&](const std::string& line) { return line.compare(0, tail.size(), tail) == 0; }))
            << "unfinished line that starts no later line: " << tail;
    }
}

// The newest source lines a hand-over of these bounds holds once the writer is done.
std::string NewestThatFit(const std::vector<std::string>& source, size_t maxLines, size_t maxBytes)
{
    std::string text;
    for (size_t i = source.size(); i > 0 && source.size() - i < maxLines; --i) {
        if (text.size() + source[i - 1].size() > maxBytes)
            break;
        text.insert(0, source[i - 1]);
    }
    return text;
}

struct HandOverCase
{
    const char* name;
    size_t writeSize;    // bytes a write carries; lines are split wherever that falls
    int writesPerTake;   // 0: nothing is taken until the writer is done
    bool dropsNothing;   // the taker keeps up: it gets every line
};

class HandOverSizes : public ::testing::TestWithParam<HandOverCase>
{
};

TEST_P(HandOverSizes, KeepsWholeLinesAndEndsWithTheNewest)
{
    const HandOverCase c = GetParam();
    const size_t kMaxLines = 20, kMaxBytes = 600;
    const std::vector<std::string> source = NumberedLines(400);
    const std::string text = Joined(source);
    LineHandOver handOver(kMaxLines, kMaxBytes);
    Taker taker;
    int writes = 0;
    for (size_t at = 0; at < text.size(); at += c.writeSize) {
        handOver.Write(text.data() + at, std::min(c.writeSize, text.size() - at));
        if (c.writesPerTake > 0 && ++writes % c.writesPerTake == 0) {
            taker.Take(handOver);
            ExpectWholeLinesInOrder(taker.kept, source);
        }
    }
    for (int i = 0; i < 100; ++i)
        taker.Take(handOver);

    ExpectWholeLinesInOrder(taker.kept, source);
    if (c.dropsNothing) {
        EXPECT_EQ(taker.kept, text);
    } else {
        const std::string newest = NewestThatFit(source, kMaxLines, kMaxBytes);
        ASSERT_GE(taker.kept.size(), newest.size());
        EXPECT_EQ(taker.kept.substr(taker.kept.size() - newest.size()), newest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    WritesAndTakes, HandOverSizes,
    ::testing::Values(HandOverCase{"bytes_taken_each_write", 1, 1, true},
                      HandOverCase{"small_writes_taken_often", 17, 3, true},
                      HandOverCase{"blocks_taken_each_write", 64, 1, true},
                      HandOverCase{"bytes_taken_seldom", 1, 700, false},
                      HandOverCase{"small_writes_taken_seldom", 7, 150, false},
                      HandOverCase{"blocks_taken_seldom", 64, 20, false},
                      HandOverCase{"large_blocks", 4096, 1, false},
                      HandOverCase{"everything_at_once", 1 << 20, 1, false},
                      HandOverCase{"taken_only_at_the_end", 33, 0, false}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return info.param.name; });

// A line longer than the hand-over holds is never shown, not even its head, however it comes;
// a taker that keeps up gets every other line.
TEST(LineHandOver, ALineTooLongToHoldIsLeftOutWhole)
{
    std::vector<std::string> source = NumberedLines(30);
    source[12] = "linea 12 " + std::string(900, 'y') + "\n";
    const std::string text = Joined(source);
    std::vector<std::string> others = source;
    others.erase(others.begin() + 12);
    const struct
    {
        size_t writeSize;
        bool keptUp;
    } cases[] = {{1, true}, {50, true}, {1000, false}, {text.size(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writeSize);
        LineHandOver handOver(100, 600);
        Taker taker;
        for (size_t at = 0; at < text.size(); at += c.writeSize) {
            handOver.Write(text.data() + at, std::min(c.writeSize, text.size() - at));
            taker.Take(handOver);
        }
        EXPECT_EQ(taker.kept.find('y'), std::string::npos);
        ExpectWholeLinesInOrder(taker.kept, source);
        const std::string after = Joined(std::vector<std::string>(source.begin() + 13, source.end()));
        EXPECT_EQ(taker.kept.substr(taker.kept.size() - std::min(after.size(), taker.kept.size())), after);
        if (c.keptUp) {
            EXPECT_EQ(taker.kept, Joined(others));
        }
    }
}

// The unfinished last line goes to the taker too (a prompt after a reply has no line end), and
// its rest follows when it comes.
TEST(LineHandOver, AnUnfinishedLineGoesAtOnceAndItsRestAfter)
{
    LineHandOver handOver(100, 1000);
    handOver.Write("uno\ndos\n*", 9);
    LineHandOver::Taken first = handOver.Take();
    EXPECT_EQ(first.text, "uno\ndos\n*");
    handOver.Write("*\n", 2);
    LineHandOver::Taken rest = handOver.Take();
    EXPECT_FALSE(rest.dropUnfinished);
    EXPECT_EQ(rest.text, "*\n");
    EXPECT_EQ(handOver.Take().text, "");
}

TEST(LineHandOver, AWriterThreadAndATakerThread)
{
    const std::vector<std::string> source = NumberedLines(20000);
    const std::string text = Joined(source);
    LineHandOver handOver(50, 2000);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        std::mt19937 rng(7);
        for (size_t at = 0; at < text.size();) {
            const size_t n = std::min<size_t>(1 + rng() % 300, text.size() - at);
            handOver.Write(text.data() + at, n);
            at += n;
        }
        done = true;
    });
    Taker taker;
    while (!done)
        taker.Take(handOver);
    writer.join();
    taker.Take(handOver);

    ExpectWholeLinesInOrder(taker.kept, source);
    const std::string newest = NewestThatFit(source, 50, 2000);
    ASSERT_GE(taker.kept.size(), newest.size());
    EXPECT_EQ(taker.kept.substr(taker.kept.size() - newest.size()), newest);
}

} // namespace
