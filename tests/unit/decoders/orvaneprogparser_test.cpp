/*
 * Checks the descriptor-table parser through a recorder that logs each complete descriptor.
 * Records are 82 bytes long and back to back, and a record is reported only when its last byte
 * arrives. A trailing partial record is taken but not reported. The value count is capped at the
 * 16 values a record holds. SensorDescriptor copies a given data block, or starts from defaults on
 * null.
 */
#include "chunked_feed.h"
#include "netinfo_recorder.h"
#include "netinfo_streams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// Bytes taken and descriptors, the same whichever way the table is cut.
std::pair<long, Events> Parse(const Bytes& table)
{
    return FeedEveryWay([] { return ReleasePtr<DescriptorRecorder>(new DescriptorRecorder); },
                        [](const DescriptorRecorder& r) { return r.events; }, table);
}

} // namespace

TEST(OrvaneDescriptorTableParser, DecodesBackToBackRecordsAndKeepsAPartialOne)
{
    // The second record's name stops at its NUL, and its period 0x1234 reads as 4660. Its count of
    // 0 lists no values although one is supplied, so the count, not the supplied values, decides.
    const Bytes table = Join({
        DescriptorRecord("TEMPAIRE", "degC", 3, 4, {0.0f, -40.0f, 1000.0f, 60.5f}, 600, 2),
        DescriptorRecord(std::string("HR\0xx", 5), "%", 1, 0, {7.0f}, 0x1234, 255),
        Bytes(40, 'x'),
    });

    // The 40 trailing bytes are taken, so the size matches the whole table, yet they produce no
    // descriptor.
    EXPECT_EQ(Parse(table), std::make_pair(long(table.size()), Events{
        "descriptor name=TEMPAIRE units=degC kind=3 period=600 type=2 values=[ 0 -40 1000 60.5 ]",
        "descriptor name=HR units=% kind=1 period=4660 type=255 values=[ ]",
    }));
}

TEST(OrvaneDescriptorTableParser, ReportsARecordWhenItsLastByteArrives)
{
    const Bytes record = DescriptorRecord("P", "hPa", 0, 2, {1.0f, 2.0f});
    DescriptorRecorder parser;
    EXPECT_FALSE(parser.HasPartialRecord());
    // 81 of the record's 82 bytes are taken and held as a partial record; nothing is reported yet.
    EXPECT_EQ(parser.Write(record.data(), 81), 81);
    EXPECT_TRUE(parser.events.empty());
    EXPECT_TRUE(parser.HasPartialRecord());
    EXPECT_EQ(parser.Write(record.data() + 81, 1), 1);
    EXPECT_EQ(parser.events, Events{"descriptor name=P units=hPa kind=0 period=0 type=0 values=[ 1 2 ]"});
    EXPECT_FALSE(parser.HasPartialRecord());
}

// The record has room for 16 values; a larger count must not reach the fields behind them.
TEST(OrvaneDescriptorTableParser, TakesAtMostTheSixteenValuesTheRecordHolds)
{
    std::vector<float> room;
    for (int v = 1; v <= 16; ++v) {
        room.push_back(float(v));
    }
    const struct { int count; int values; } cases[] = {{0, 0}, {5, 5}, {16, 16}, {17, 16}, {255, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        std::string expected;
        for (int v = 1; v <= c.values; ++v)
            expected += " " + std::to_string(v);
        // Whatever the count, the record stays 82 bytes and period 0xBEEF reads 48879, so a count
        // above 16 has not shifted the fields behind the values.
        EXPECT_EQ(Parse(DescriptorRecord("X", "u", 1, c.count, room, 0xBEEF, 9)),
                  std::make_pair(82L, Events{"descriptor name=X units=u kind=1 period=48879 type=9 values=[" +
                                             expected + " ]"}));
    }
}

TEST(SensorDescriptor, CopiesItsSourceOrStartsEmpty)
{
    SensorDescriptorData data;
    data.m_name = "TEMP";
    data.m_units = "C";
    data.m_kind = 4;
    data.m_values = {1.5f, 2.5f};
    data.m_statisticsPeriod = 600;
    data.m_statisticsType = 3;

    SensorDescriptor copy(&data);
    EXPECT_EQ(Describe(copy.m_data), Describe(data));
    EXPECT_EQ(copy.GetName(), "TEMP");
    EXPECT_EQ(copy.GetUnits(), "C");
    EXPECT_EQ(copy.GetStatisticsPeriod(), 600);
    EXPECT_EQ(copy.GetStatisticsType(), 3);

    // A null source gives the same text as default-constructed data.
    SensorDescriptor empty(nullptr);
    EXPECT_EQ(Describe(empty.m_data), Describe(SensorDescriptorData()));
    EXPECT_EQ(Describe(empty.m_data), "descriptor name= units= kind=0 period=0 type=0 values=[ ]");
}
