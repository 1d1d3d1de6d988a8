/*
 * Checks the memory-dump decoder on built dumps. A little-endian four-byte size follows leading
 * marks such as CR, LF, '#' or '*', and counts the bytes after it; only those are decoded or
 * copied to raw. Records open with a start marker and use '~' plus a command byte to switch runs.
 * A '~' inside a value is followed by one filler byte. Framing faults write error lines into the
 * text, and decoding resumes at the next record start.
 */
#include "everycut.h"
#include "streambuilders.h"

#include <gtest/gtest.h>

using namespace streams;

namespace {

DecodeResult Decode(const std::string& bytes)
{
    return DecodeEveryWay(DecodeMemDump, bytes);
}

std::string Value(float v)
{
    return DumpWord(FloatBits(v));
}

// A dump of one page holding data.
std::string OnePageDump(const std::string& data)
{
    return DumpStream(DumpPage(data));
}
// Three pages give 792 bytes, so each page takes 264 of the size. 256 of them hold data, as the
// 256 - head.size() filler in the cross-page test shows.
const std::string kOnePageSize = "Memoria: 264 bytes";

} // namespace

TEST(OrvaneMemDumpParser, SizePrefixCountsTheDumpAndLaterBytesAreIgnored)
{
    std::string dump = "\r\n#" + std::string("\x10\x00\x00\x00", 4) +
                       "J\x01\x02\x03\x04\x05\x06\x07" + DumpRecordStart() + DumpValueRun() +
                       Value(1.0f);
    // The prefix counts the 16 bytes that follow it. The '~' 0x01 and the text after them fall
    // outside the count, so they neither decode nor reach raw, and nothing is left to count.
    DecodeResult r = Decode(dump + "~\x01 despues");
    EXPECT_EQ(r.text, "Memoria: 16 bytes\n 1");
    EXPECT_EQ(r.calls, "size 16\npage\nrecord\nvalue 1\nend\n");
    EXPECT_EQ(r.raw, dump);
    EXPECT_EQ(r.done, "remaining 0");
}

TEST(OrvaneMemDumpParser, ZeroSizeEndsRightAfterThePrefix)
{
    DecodeResult r = Decode(std::string("*\x00\x00\x00\x00", 5) + OnePageDump(""));
    EXPECT_EQ(r.text, "Memoria: 0 bytes");
    EXPECT_EQ(r.calls, "size 0\nend\n");
    // A zero size stops right after the prefix: the page behind it is neither decoded nor copied
    // to raw.
    EXPECT_EQ(r.raw, std::string("*\x00\x00\x00\x00", 5));
}

TEST(OrvaneMemDumpParser, RecordsRunOnAcrossPagesSkippingPagesWithoutData)
{
    // The first value's '~' is the last data byte of page 1; its filler is the first data byte of
    // page 3, after a page without data whose bytes would otherwise make a record.
    std::string head = DumpRecordStart() + DumpTimestampRun() +
                       LittleEndian(0x80000000u | 126230400u) + DumpValueRun() +
                       std::string("\x00\x7E", 2);
    std::string page1 = DumpPage(std::string(256 - head.size(), '\xFF') + head);
    std::string page2 =
        DumpPage(DumpRecordStart() + DumpValueRun() + Value(9.0f) + DumpRecordEnd(), 'X');
    // 0x55 is the filler, then 0x80 0x3F complete the value whose first bytes ended page 1:
    // 0x3F807E00, printed as 1.00385.
    std::string page3 = DumpPage("\x55\x80\x3F" + DumpWord(0x407E7E7E) + DumpRecordEnd());
    std::string dump = DumpStream(page1 + page2 + page3);

    // The timestamp's top bit is set, yet the date comes from 126230400 alone, four years from
    // 2001: 01/01/2005.
    DecodeResult r = Decode(dump);
    EXPECT_EQ(r.text, "Memoria: 792 bytes\n01/01/2005 00:00:00 1.00385 3.97647");
    EXPECT_EQ(r.calls, "size 792\npage\nrecord\ndate 01/01/2005\ntime 00:00:00\npage\npage\n"
                       "value 1.00385\nvalue 3.97647\nrecord end\nend\n");
    EXPECT_EQ(r.raw, dump);
}

TEST(OrvaneMemDumpParser, FramingErrors)
{
    const std::string start = DumpRecordStart(), values = DumpValueRun(), end = DumpRecordEnd();
    const std::string sync = "\nError - Sync\n";
    const std::string notFound = "\nError - Fin de registro no encontrado\n";
    struct Case { const char* name; std::string data; std::string text; };
    // A missing '~', command 0x04 or above 0x05, or 0x05 with no value run open gives a sync
    // error. A record start inside a record gives "not found" and then decodes the new record. A
    // stray '~' command before any record is skipped silently.
    const Case cases[] = {
        {"no '~' where a command is due", start + "A" + values + Value(1.0f), "\n" + sync},
        {"'~' 0x04", start + "~\x04" + Value(1.0f), "\n" + sync},
        {"'~' above 0x05", start + "~\x09" + Value(1.0f), "\n" + sync},
        {"'~' 0x05 with no value run open", start + "~\x05" + "ABC" + end, "\n" + sync},
        {"'~' 0x05 after a record start inside a record",
         start + values + Value(1.0f) + start + "~\x05" + "ABC" + end, "\n 1" + notFound + sync},
        {"record start inside a record",
         start + DumpTimestampRun() + LittleEndian(0) + start + values + Value(1.0f) + end,
         "\n01/01/2001 00:00:00" + notFound + " 1"},
        {"other byte after '~' where a record start is due",
         "~\x07" + start + values + Value(1.0f) + end, "\n 1"},
        {"resynchronises at the next record start",
         start + "X" + values + Value(1.0f) + start + values + Value(2.0f) + end,
         "\n" + sync + "\n 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Decode(OnePageDump(c.data)).text, kOnePageSize + c.text);
    }
}

TEST(OrvaneMemDumpParser, TildeInsideAValueIsFollowedByAFillerByte)
{
    struct Case { uint32_t bits; const char* text; };
    const Case cases[] = {
        {0x3F807E00, " 1.00385"},      // second byte
        {0x407E7E7E, " 3.97647"},      // first (sent as '~' 0x05), second and third
        {0x7E000000, " 4.25353e+037"}, // fourth: the value ends after its filler
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The Value(1.0f) after each case shows the filler was consumed and the next value starts
        // in step.
        std::string data = DumpRecordStart() + DumpValueRun() + DumpWord(c.bits, '~') +
                           Value(1.0f) + DumpRecordEnd();
        EXPECT_EQ(Decode(OnePageDump(data)).text, kOnePageSize + "\n" + c.text + " 1");
    }
}

TEST(OrvaneMemDumpParser, SizeOfTwoGigabytesOrMoreCountsAsUnsigned)
{
    // 0x80 in the top byte gives 2147483648, counted as unsigned. One 264-byte page is read,
    // leaving 2147483648 - 264 = 2147483384.
    std::string dump = std::string("\x00\x00\x00\x80", 4) +
                       DumpPage(DumpRecordStart() + DumpValueRun() + Value(1.0f) + DumpRecordEnd());
    DecodeResult r = Decode(dump);
    EXPECT_EQ(r.text, "Memoria: 2147483648 bytes\n 1");
    EXPECT_EQ(r.done, "remaining 2147483384");
}
