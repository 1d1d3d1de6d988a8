/*
 * Checks the Selvio binary decoder. Everything up to the first CR is dropped as the echoed
 * command. The header runs to the next CR and is written with CR LF. Each record, opened by 0x02,
 * becomes a new line holding its date, time and float values. Timestamps are unsigned seconds from
 * 1993 with every fourth year a leap year, and a value whose exponent bits are all ones prints as
 * '*'. 0x03 marks the end of data. Each decode also returns the callback log and whether the end
 * was seen.
 */
#include "decoders/recordfields.h"
#include "everycut.h"
#include "streambuilders.h"

#include <gtest/gtest.h>

using namespace streams;

namespace {

// The echoed command line, then the header line.
std::string Retrieval(const std::string& records)
{
    return "DATOS\r" + std::string("Estacion 7;T;HR\r") + records;
}
const std::string kHeaderText = "Estacion 7;T;HR\r\n";

DecodeResult Decode(const std::string& bytes)
{
    return DecodeEveryWay(DecodeSelvio, bytes);
}

} // namespace

TEST(SelvioBinParser, TimestampsCountFrom1993WithEveryFourthYearLeap)
{
    // A plain year of 365 days, a four-year cycle holding one leap day, and a day, all in seconds.
    const uint32_t year = 31536000, cycle = 126230400, day = 86400;
    struct Case { uint32_t seconds; const char* text; };
    // 3 * year + 59 * day is 31 days of January plus 28 of February past 01/01/1996, landing on
    // the leap day.
    const Case cases[] = {
        {0, "01/01/1993 00:00:00"},
        {3 * year - 1, "31/12/1995 23:59:59"},
        {3 * year, "01/01/1996 00:00:00"},
        {3 * year + 59 * day, "29/02/1996 00:00:00"},
        {3 * year + 60 * day, "01/03/1996 00:00:00"},
        {cycle - 1, "31/12/1996 23:59:59"},
        {cycle, "01/01/1997 00:00:00"},
        {7 * year + 2 * day + 45296, "02/01/2000 12:34:56"},
        // A damaged stream may set the top bit: read as unsigned, far in the future.
        {0x80000000u, "19/01/2061 03:14:08"},
        {0xFFFFFFFFu, "06/02/2129 06:28:15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The record's leading newline comes before its date; the header line keeps its CR LF.
        DecodeResult r = Decode(Retrieval("\x02" + SelvioTimestamp(c.seconds)));
        EXPECT_EQ(r.text, kHeaderText + "\n" + c.text);
    }
}

TEST(SelvioBinParser, ValuesAreFloatsWithAllOnesExponentMissing)
{
    struct Case { uint32_t bits; const char* field; };
    // Sign and mantissa do not matter once the exponent is all ones. The largest finite value
    // prints with a three-digit exponent.
    const Case cases[] = {
        {0x41AACCCD, " 21.35"},
        {0x3F800000, " 1"},
        {0xC0200000, " -2.5"},
        {0x7F7FFFFF, " 3.40282e+038"}, // largest finite: not missing
        {0x7F800000, " *"},            // +infinity
        {0xFF800000, " *"},            // -infinity
        {0x7FC00000, " *"},            // NaN
        {0xFFFFFFFF, " *"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        DecodeResult r = Decode(Retrieval("\x02" + SelvioTimestamp(0) + SelvioValueBits(c.bits)));
        EXPECT_EQ(r.text, kHeaderText + "\n01/01/1993 00:00:00" + c.field);
    }
}

TEST(SelvioBinParser, RecordsBecomeLinesAfterTheHeader)
{
    // Infinity prints '*' in the text but reaches the callbacks as an empty value.
    std::string records =
        "\x02" + SelvioTimestamp(0) + SelvioValue(21.35f) + SelvioValueBits(0x7F800000) +
        "\x02" + SelvioTimestamp(3661) + SelvioValue(-2.5f) + SelvioValue(1.0f) + "\x03";
    DecodeResult r = Decode(Retrieval(records));
    EXPECT_EQ(r.text, kHeaderText +
                          "\n01/01/1993 00:00:00 21.35 *"
                          "\n01/01/1993 01:01:01 -2.5 1");
    EXPECT_EQ(r.calls, "header Estacion 7;T;HR\n"
                       "record\ndate 01/01/1993\ntime 00:00:00\nvalue 21.35\nvalue \n"
                       "record\ndate 01/01/1993\ntime 01:01:01\nvalue -2.5\nvalue 1\n"
                       "end\n");
    EXPECT_EQ(r.done, "eof");
}

TEST(SelvioBinParser, HeaderAloneAndHeaderBytesKeptWhole)
{
    EXPECT_EQ(Decode("DATOS\rT;HR\r").text, "T;HR\r\n");
    // Everything up to the first CR is skipped; an LF belongs to the header.
    EXPECT_EQ(Decode("\x02\x01\x03 eco\r\nT\x02;HR\r").text, "\nT\x02;HR\r\n");
    // Without the header's closing CR nothing is written yet.
    EXPECT_EQ(Decode("DATOS\rT;HR").text, "");
}

TEST(SelvioBinParser, HeaderWithoutAnEndKeepsOnlyItsFirstBytes)
{
    // A noisy line: header bytes far beyond any real header, the CR late.
    const std::string noise = NoiseWithoutCr(4 * kMaxHeaderLength);
    const std::string bytes = "DATOS\r" + noise + "\r\x02" + SelvioTimestamp(0) + SelvioValue(1.0f) + "\x03";
    // Whole and byte-at-a-time feeds both keep only the first kMaxHeaderLength header bytes.
    for (const ChunkSizes& chunks : {ChunkSizes{bytes.size()}, ChunkSizes(bytes.size(), 1)}) {
        DecodeResult r = DecodeSelvio(bytes, chunks);
        EXPECT_TRUE(r.text == noise.substr(0, kMaxHeaderLength) + "\r\n\n01/01/1993 00:00:00 1");
        EXPECT_EQ(r.done, "eof");
    }
}

TEST(SelvioBinParser, EndOfDataIsSeenOnlyAtTheEndCode)
{
    std::string records;
    for (int i = 0; i < 5; ++i)
        records += "\x02" + SelvioTimestamp(60 * i) + SelvioValue(float(i));
    // Records alone never report the end; only the 0x03 code does.
    EXPECT_EQ(Decode(Retrieval(records)).done, "no eof");
    EXPECT_EQ(Decode(Retrieval(records + "\x03")).done, "eof");
}

TEST(SelvioBinParser, UnknownCodeEndsDataAndSkipsToTheNextRecordStart)
{
    // The explicit length 11 keeps the NUL inside the noise.
    std::string noise("\x07\x00\x01\x03 ruido", 11);
    std::string bytes = Retrieval("\x02" + SelvioTimestamp(0) + SelvioValue(1.0f) + noise + "\x02" +
                                  SelvioTimestamp(60) + SelvioValue(2.0f) + "\x02" +
                                  SelvioTimestamp(120));
    DecodeResult r = Decode(bytes);
    // The 0x02 that resumes decoding starts no new line.
    EXPECT_EQ(r.text, kHeaderText + "\n01/01/1993 00:00:00 1" + "01/01/1993 00:01:00 2" +
                          "\n01/01/1993 00:02:00");
    // The end is reported even though the stream itself finishes on a bare record.
    EXPECT_EQ(r.done, "eof");
}

TEST(SelvioBinParser, RecordsAfterTheEndCodeAreStillDecoded)
{
    // Decoding carries on past 0x03: the next record still becomes a line.
    DecodeResult r = Decode(Retrieval("\x02" + SelvioTimestamp(0) + "\x03" + "\x02" +
                                      SelvioTimestamp(1) + SelvioValue(1.0f)));
    EXPECT_EQ(r.text, kHeaderText + "\n01/01/1993 00:00:00\n01/01/1993 00:00:01 1");
}
