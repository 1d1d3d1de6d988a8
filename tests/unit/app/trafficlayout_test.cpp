/*
 * Tests that LayoutTraffic turns captured packets into drawn runs of text for a view of given
 * pixel size. Each traffic entry becomes a Packet whose buffer points at its own bytes, and the
 * layout's runs, continuation rows and fill top are compared with the expected ones. The cases
 * cover line ends, wrapping to a continuation row, cutting the oldest lines and shown bytes, and
 * views too small or with a zero character width.
 */
#include "trafficlayout.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The bytes string owns the data; m_buffer and m_length point into it, so a copied Packet would
// still point at the original's string.
struct Packet
{
    int m_direction;
    std::string bytes;
    const char* m_buffer;
    int m_length;
};

typedef std::vector<std::pair<int, std::string>> Traffic;

const int IN = 0, OUT = 1;

// A fillTop of -1 is expected where the rows fill the view, or where nothing is drawn.
struct Case
{
    const char* name;
    Traffic traffic;
    int width, height;
    std::vector<TrafficRun> runs;
    std::vector<int> continuationRows;
    int fillTop;
};

// Each Packet sits behind a unique_ptr so that it keeps its address while the vector grows, and
// m_buffer stays valid until LayoutTraffic has run.
TrafficLayout Layout(const Traffic& traffic, int width, int height, int charWidth = 8)
{
    std::vector<std::unique_ptr<Packet>> packets;
    for (const auto& t : traffic) {
        packets.emplace_back(new Packet{t.first, t.second, nullptr, 0});
        packets.back()->m_buffer = packets.back()->bytes.data();
        packets.back()->m_length = static_cast<int>(packets.back()->bytes.size());
    }
    // "X" 8 x 16 pixels and the 16-pixel mark: continuation rows start at x = 24.
    return LayoutTraffic(packets.begin(), packets.end(), TrafficMetrics{width, height, charWidth, 16, 16});
}

// 100 pixels hold 12 cells on a first row and 9 on a continuation row.
const Case kCases[] = {
    {"a CR LF pair leaves an empty row; grey from the fourth row",
     {{IN, "OK\r\n"}, {OUT, "AB"}}, 200, 160,
     {{0, 0, IN, "OK"}, {0, 32, OUT, "AB"}}, {}, 48},
    {"directions change within a row",
     {{IN, "AB"}, {OUT, "CD"}}, 200, 160,
     {{0, 0, IN, "AB"}, {16, 0, OUT, "CD"}}, {}, 16},
    {"control bytes and letters outside the ten accented vowels show as dots",
     {{IN, std::string("\t\xF1\xE9\x7F\0", 5)}}, 200, 160,
     {{0, 0, IN, "..\xE9\x7F."}}, {}, 16},
    {"a full row continues at the indent after the mark",
     {{IN, "ABCDEFGHIJKLMNO"}}, 100, 160,
     {{0, 0, IN, "ABCDEFGHIJKL"}, {24, 16, IN, "MNO"}}, {16}, 32},
    {"the oldest lines are cut at a line start",
     {{IN, "L1\nL2\nL3\nL4"}}, 200, 48,
     {{0, 0, IN, "L2"}, {0, 16, IN, "L3"}, {0, 32, IN, "L4"}}, {}, -1},
    {"a line that would not fit whole is left out",
     {{IN, "ABCDEFGHIJKLMNO\nB"}}, 100, 32,
     {{0, 0, IN, "B"}}, {}, 16},
    {"a capture that fits is drawn from its first byte, final line end included",
     {{OUT, "\nOK\n"}}, 200, 160,
     {{0, 16, OUT, "OK"}}, {}, 48},
    {"a newest line longer than the view shows its tail",
     {{IN, "0123456789"}, {OUT, "ABCDEFGHIJKLMNOPQRST"}}, 100, 32,
     {{0, 0, IN, "9"}, {8, 0, OUT, "ABCDEFGHIJK"}, {24, 16, OUT, "LMNOPQRST"}}, {16}, -1},
    {"empty packets are passed over",
     {{IN, ""}, {IN, "A"}, {OUT, ""}, {IN, "B"}, {OUT, ""}}, 200, 160,
     {{0, 0, IN, "AB"}}, {}, 16},
    {"a capture without traffic: a white first row, grey below",
     {}, 200, 160, {}, {}, 16},
    {"a view lower than one row draws nothing",
     {{IN, "OK"}}, 200, 15, {}, {}, -1},
};

// SCOPED_TRACE adds the case's name to any failure inside the loop.
TEST(TrafficLayout, Cases)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const TrafficLayout layout = Layout(c.traffic, c.width, c.height);
        EXPECT_EQ(layout.runs, c.runs);
        EXPECT_EQ(layout.continuationRows, c.continuationRows);
        EXPECT_EQ(layout.fillTop, c.fillTop);
    }
}

// The fourth argument sets the character width to 0.
TEST(TrafficLayout, ZeroCharacterSizeDrawsNothing)
{
    const TrafficLayout layout = Layout({{IN, "OK"}}, 200, 160, 0);
    EXPECT_TRUE(layout.runs.empty());
    EXPECT_EQ(layout.fillTop, -1);
}

TEST(TrafficLayout, NewestByteIsOnTheLastRowOfAFullView)
{
    // Long binary traffic without line ends, in many small packets.
    Traffic traffic;
    // The direction alternates with i % 2, so every byte starts a new direction.
    for (int i = 0; i < 5000; ++i)
        traffic.push_back({i % 2, std::string(1, static_cast<char>('a' + i % 26))});
    const TrafficLayout layout = Layout(traffic, 300, 200);
    ASSERT_FALSE(layout.runs.empty());
    const TrafficRun& last = layout.runs.back();
    EXPECT_EQ(last.text, std::string(1, static_cast<char>('a' + 4999 % 26)));
    // 200 / 16 gives 12 whole rows, so the last row's top is 11 * 16 = 176.
    EXPECT_EQ(last.y, (200 / 16 - 1) * 16);
}

} // namespace
