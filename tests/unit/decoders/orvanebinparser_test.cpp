#include "decoders/recordfields.h"
#include "everycut.h"
#include "streambuilders.h"

#include <gtest/gtest.h>

using namespace streams;

namespace {

// The echoed command line, then the header line.
std::string Retrieval(const std::string& records)
{
    return "DATA\r\n#*Estacion 7;T;HR\r" + records;
}
const std::string kHeaderText = "Estacion 7;T;HR\r\n";
const std::string kEnd = "\x04";

// Every decode also checks that the raw filter copies the input unchanged.
DecodeResult Decode(const std::string& bytes)
{
    DecodeResult r = DecodeEveryWay(DecodeOrvane, bytes);
    EXPECT_EQ(r.raw, bytes);
    return r;
}

} // namespace

TEST(OrvaneBinParser, TimestampsCountFrom2001WithEveryFourthYearLeap)
{
    const uint32_t year = 31536000, cycle = 126230400, day = 86400;
    struct Case { uint32_t seconds; const char* text; };
    const Case cases[] = {
        {0, "01/01/2001 00:00:00"},
        {3 * year + 59 * day, "29/02/2004 00:00:00"},
        {cycle - 1, "31/12/2004 23:59:59"},
        {cycle, "01/01/2005 00:00:00"},
        {4294967295u, "06/02/2137 06:28:15"}, // 2100 counts as a leap year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DecodeResult r = Decode(Retrieval(OrvaneRecord(OrvaneTimestamp(c.seconds))));
        EXPECT_EQ(r.text, kHeaderText + c.text + "\n");
    }
}

TEST(OrvaneBinParser, ValuesAreLittleEndianFloatsWithAllOnesExponentMissing)
{
    struct Case { std::string bytes; const char* field; };
    const Case cases[] = {
        {std::string("\x00\x00\x80\x3F", 4), " 1"},
        {std::string("\x00\x00\x80\x7F", 4), " *"}, // +infinity
        {std::string("\x00\x00\xC0\xFF", 4), " *"}, // NaN
        {std::string("\xCD\xCC\xAA\x41", 4), " 21.35"},
        {std::string("\xFF\xFF\x7F\x7F", 4), " 3.40282e+038"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        DecodeResult r = Decode(Retrieval(OrvaneRecord(OrvaneTimestamp(0) + "\x02" + c.bytes)));
        EXPECT_EQ(r.text, kHeaderText + "01/01/2001 00:00:00" + c.field + "\n");
    }
}

TEST(OrvaneBinParser, RecordsBecomeLinesAndTheEndTagFinishes)
{
    std::string bytes = Retrieval(OrvaneRecord(OrvaneTimestamp(0) + OrvaneValue(21.35f) +
                                               OrvaneValueBits(0x7F800000)) +
                                  OrvaneRecord(OrvaneTimestamp(3661) + OrvaneValue(-2.5f)) + kEnd);
    DecodeResult r = Decode(bytes);
    EXPECT_EQ(r.text, kHeaderText + "01/01/2001 00:00:00 21.35 *\n01/01/2001 01:01:01 -2.5\n");
    EXPECT_EQ(r.calls, "header Estacion 7;T;HR\n"
                       "date 01/01/2001\ntime 00:00:00\nvalue 21.35\nvalue \nrecord end\n"
                       "date 01/01/2001\ntime 01:01:01\nvalue -2.5\nrecord end\n"
                       "end\n");
    EXPECT_EQ(r.done, "finished");
    EXPECT_EQ(Decode(Retrieval(OrvaneRecord(OrvaneTimestamp(0)))).done, "not finished");
}

TEST(OrvaneBinParser, LeadingMarksBeforeTheHeaderAreDropped)
{
    // '#', '*', CR and LF before the header text are dropped, inside it they belong to it; a CR
    // right after the preamble's CR does not end an empty header.
    EXPECT_EQ(Decode("DATA\r\r\n#*\r#A*#\nB\r").text, "A*#\nB\r\n");
    EXPECT_EQ(Decode("DATA\r\r\n#*").calls, "");
}

TEST(OrvaneBinParser, HeaderWithoutAnEndKeepsOnlyItsFirstBytes)
{
    // A noisy line: header bytes far beyond any real header, the CR late.
    const std::string noise = NoiseWithoutCr(4 * kMaxHeaderLength);
    const std::string bytes = "DATA\r" + noise + "\r" + OrvaneRecord(OrvaneTimestamp(0)) + kEnd;
    for (const ChunkSizes& chunks : {ChunkSizes{bytes.size()}, ChunkSizes(bytes.size(), 1)}) {
        DecodeResult r = DecodeOrvane(bytes, chunks);
        EXPECT_TRUE(r.text == noise.substr(0, kMaxHeaderLength) + "\r\n01/01/2001 00:00:00\n");
        EXPECT_TRUE(r.raw == bytes);
        EXPECT_EQ(r.done, "finished");
    }
}

TEST(OrvaneBinParser, RecordWithBadCrcIsFollowedByAnErrorLine)
{
    std::string bad = OrvaneRecord(OrvaneTimestamp(0) + OrvaneValue(1.0f));
    bad[bad.size() - 1] ^= 0x01;
    std::string good = OrvaneRecord(OrvaneTimestamp(60) + OrvaneValue(2.0f));
    std::string bytes = Retrieval(bad + good + kEnd);
    EXPECT_EQ(Decode(bytes).text, kHeaderText +
                                      "01/01/2001 00:00:00 1\n"
                                      "\nError CRC!\n"
                                      "01/01/2001 00:01:00 2\n");
}

TEST(OrvaneBinParser, UnknownTagSkipsToTheNextRecordStart)
{
    // The cut record's line stays open; the next record checks its CRC from its own start tag.
    std::string cut = std::string(1, '\x00') + OrvaneTimestamp(0);
    std::string bytes = Retrieval(cut + "\x09\x02\x03\x01 ruido" +
                                  OrvaneRecord(OrvaneTimestamp(60) + OrvaneValue(2.0f)) + kEnd);
    DecodeResult r = Decode(bytes);
    EXPECT_EQ(r.text, kHeaderText + "01/01/2001 00:00:00" + "01/01/2001 00:01:00 2\n");
    EXPECT_EQ(r.done, "finished");
}

TEST(OrvaneBinParser, NothingAfterTheEndTagIsDecodedButRawKeepsIt)
{
    // The prompt may arrive in the same read as the end tag; it must not reach the data text.
    std::string bytes = Retrieval(OrvaneRecord(OrvaneTimestamp(0))) + kEnd + "\r\nOK\r\n" +
                        OrvaneRecord(OrvaneTimestamp(60)) + ">";
    DecodeResult r = Decode(bytes);
    EXPECT_EQ(r.text, kHeaderText + "01/01/2001 00:00:00\n");
    EXPECT_EQ(r.calls, "header Estacion 7;T;HR\ndate 01/01/2001\ntime 00:00:00\nrecord end\nend\n");
}

TEST(OrvaneBinToNativeFilter, CopiesChunksLongerThanItsBlockUnchanged)
{
    std::string bytes = Retrieval("");
    for (uint32_t i = 0; bytes.size() < 20000; ++i)
        bytes += OrvaneRecord(OrvaneTimestamp(60 * i) + OrvaneValue(float(i)));
    bytes += kEnd;
    EXPECT_EQ(DecodeOrvane(bytes, {bytes.size()}).raw, bytes);
    EXPECT_EQ(DecodeOrvane(bytes, {7, 9000, bytes.size() - 9007}).raw, bytes);
}
