// The drivers hand a bulk transfer's text to their sink in blocks, the text of each chunk they
// read in one write: the sinks behind (a file, a counter, a view) take a lock or make a system
// call per write, which per field would cost more than the decoding.
#include "familyrig.h"
#include "stringstreams.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Keeps the text and counts the writes that brought it.
class WriteCounter : public StringOutStream
{
public:
    int Write(const void* data, int size) override
    {
        ++writes;
        return StringOutStream::Write(data, size);
    }
    int writes = 0;
};

struct Transfer
{
    const char* name;
    bool orvane;
    std::function<bool(FamilyRig&, OutStreamInterface*)> run;
};

TEST(TransferBlocks, EachChunkReadGoesOnInOneWrite)
{
    const Transfer transfers[] = {
        {"Selvio records", false, [](FamilyRig& r, OutStreamInterface* out) { return r.Driver().RetrieveData(out, true, 1); }},
        {"Orvane records", true, [](FamilyRig& r, OutStreamInterface* out) { return r.Driver().RetrieveData(out, true, 1); }},
        {"Orvane memory dump", true, [](FamilyRig& r, OutStreamInterface* out) { return r.Orvane().MemDump(out, 1); }},
    };
    for (const Transfer& t : transfers) {
        SCOPED_TRACE(t.name);
        FamilyRig rig(t.orvane);
        ASSERT_EQ(0, rig.Driver().Connect());
        WriteCounter out;
        ASSERT_TRUE(t.run(rig, &out));
        const long lines = std::count(out.text.begin(), out.text.end(), '\n');
        ASSERT_GT(lines, 40);
        // A chunk of 100 bytes holds a few records: a write per field would be several a line.
        EXPECT_LE(out.writes * 2, lines) << out.writes << " writes for " << lines << " lines";
    }
}

} // namespace
