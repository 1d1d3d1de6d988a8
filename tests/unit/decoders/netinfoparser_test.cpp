/*
 * Checks the network-info parser with a recorder that logs each callback as a line of text. Its
 * end-detection variant exposes whether parsing finished and whether it ended on the end marker.
 * FeedEveryWay builds a fresh parser for each way of cutting the stream and returns the bytes
 * taken with what the second lambda extracts. A stream holds node records, each followed by its
 * channel records, and ends on a marker; a bad tag ends it with an error.
 */
#include "chunked_feed.h"
#include "netinfo_recorder.h"
#include "netinfo_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// Bytes taken and callbacks, the same whichever way the stream is cut.
std::pair<long, Events> Parse(const Bytes& stream)
{
    return FeedEveryWay([] { return ReleasePtr<NetInfoRecorder>(new NetInfoRecorder); },
                        [](const NetInfoRecorder& r) { return r.events; }, stream);
}

const Bytes kCrLf = {'\r', '\n'};

} // namespace

TEST(NetInfoParser, DecodesNodesAndTheirChannels)
{
    const std::string name16 = "ABCDEFGHIJKLMNOP";
    const std::string text24 = "abcdefghijklmnopqrstuvwx";
    // Node id 0x1234 reads as 4660. Channel logical codes 0x85 and 128 come out as -1, while 127
    // stays 127. A name cut by a NUL stops there ("Nodo5"), and full 16- and 24-character texts
    // come back whole.
    const Bytes stream = Join({
        kCrLf,
        NodeRecord(0x1234, 3, 3, name16, 7, 9),
        ChannelRecord("Temp", "Aire", 0x05, 0xBEEF, 11, 12),
        ChannelRecord(name16, text24, 0x85, 1),
        ChannelRecord("Viento", "Vel", 128, 0),
        NodeRecord(105, 5, 1, std::string("Nodo5\0junk", 10)),
        ChannelRecord("HR", "", 127),
        kNetEnd,
        {0xAA, 0x01}, // after the end: not taken
    });

    auto [taken, events] = Parse(stream);

    // The two bytes after the end marker are not taken.
    EXPECT_EQ(taken, long(stream.size()) - 2);
    // Channel indices restart at 0 under each node.
    EXPECT_EQ(events, (Events{
        "node id=4660 addr=3 channels=3 b2=7 b5=9 name=ABCDEFGHIJKLMNOP",
        "channel 0 logical=5 value=48879 b40=11 b42=12 name=Temp text=Aire",
        "channel 1 logical=-1 value=1 b40=0 b42=0 name=ABCDEFGHIJKLMNOP text=abcdefghijklmnopqrstuvwx",
        "channel 2 logical=-1 value=0 b40=0 b42=0 name=Viento text=Vel",
        "node id=105 addr=5 channels=1 b2=0 b5=0 name=Nodo5",
        "channel 0 logical=127 value=0 b40=0 b42=0 name=HR text=",
        "end",
    }));
}

// How a stream ends: the callbacks, the bytes taken, and what the end detector tells the reader.
TEST(NetInfoParser, EndsOnTheMarkerOrOnTheFirstBadTag)
{
    const Bytes node = NodeRecord(1, 1, 1, "N");
    const Bytes channel = ChannelRecord("C", "T", 0);
    const std::string nodeLine = "node id=1 addr=1 channels=1 b2=0 b5=0 name=N";
    struct Case
    {
        const char* what;
        Bytes stream;
        long taken;
        Events events;
        bool finished;
        bool onMarker;
    };
    // A bad tag is taken before the error, so "unknown first tag" takes 1 of its 2 bytes, and "CR
    // after a record" takes the 23-byte node plus the CR. A stream cut short takes what it has but
    // does not finish.
    const Case cases[] = {
        {"CR LF then the marker", Join({kCrLf, kNetEnd, {0x0D}}), 3, {"end"}, true, true},
        {"channel before any node", Join({kCrLf, channel}), 3, {"error"}, true, false},
        {"unknown first tag", {0x41, 0xCC}, 1, {"error"}, true, false},
        {"CR after a record", Join({node, {'\r'}, kNetEnd}), 24, {nodeLine, "error"}, true, false},
        {"unknown tag after a record", Join({node, {0x00}}), 24, {nodeLine, "error"}, true, false},
        {"cut inside a record", Bytes(node.begin(), node.begin() + 10), 10, {}, false, false},
        {"cut after a record", node, 23, {nodeLine}, false, false},
        {"empty", {}, 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Parse(c.stream), std::make_pair(c.taken, c.events));

        // The end detector must take the same bytes as the recorder. Only the marker case ends on
        // the marker, while errors also count as finished.
        auto detected = FeedEveryWay(
            [] { return ReleasePtr<NetInfoParserForEndDetection>(new NetInfoParserForEndDetection); },
            [](const NetInfoParserForEndDetection& p) { return std::make_pair(p.m_finished, p.EndedOnMarker()); },
            c.stream);
        EXPECT_EQ(detected, std::make_pair(c.taken, std::make_pair(c.finished, c.onMarker)));
    }
}
