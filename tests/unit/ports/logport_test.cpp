/*
 * Tests the capture layer: LogPort wraps an inner ComInterface and records each transfer's bytes
 * into a LogPortData. Merge joins adjacent same-direction chunks into time-ordered packets, and
 * SaveToFiles writes in.log, out.log and inout.log. ResultPort is the inner link, answering
 * transfers from a script and listing the calls that move no bytes. CaptureFiles gives each file
 * test a fresh temporary folder. Packet limits, every byte value, open and write failures and
 * concurrent recording are also covered.
 */
#include "ports/logcomport.h"
#include "ports/logport.h"

#include "boxcounter.h"

#include <atomic>
#include <cerrno>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace {

// Answers each transfer with the next scripted result (the full length when none is left);
// reads deliver the incoming bytes. The calls that move no bytes are listed with distinct results.
class ResultPort : public ComBase
{
public:
    // incoming holds the bytes reads hand out; each scripted result overrides the count one
    // transfer returns.
    explicit ResultPort(const std::string& in = "", std::deque<int> scripted = {})
        : incoming(in), results(scripted)
    {
    }

    // The distinct results 1, 2 and 3 let a wrapper's return value be traced to the call that made
    // it.
    int Open() override { return Called("open", 1); }
    int Close() override { return Called("close", 2); }
    int Status() override { return Called("status", 3); }
    int Read(char* buf, int len) override { return Deliver(buf, len); }
    int Write(const char*, int len) override { return Next(len); }
    int Readv(char* buf, int len) override { return Deliver(buf, len); }
    int Writev(const char*, int len) override { return Next(len); }
    void Sleep(int ms) override { Called("sleep:" + std::to_string(ms), 0); }
    void Abort() override { Called("abort", 0); }

    std::string incoming;
    std::deque<int> results;
    std::vector<std::string> calls;

private:
    int Called(const std::string& call, int result)
    {
        calls.push_back(call);
        return result;
    }
    // Once the script is used up, each transfer reports its full length.
    int Next(int len)
    {
        if (results.empty())
            return len;
        const int n = results.front();
        results.pop_front();
        return n;
    }
    // The default count is len capped at the incoming size. A positive result copies and removes
    // that many bytes from the front, while zero or an error leaves incoming as it is. Example:
    // with incoming "abcdefgh", scripted 3 and len 8, it copies "abc" and leaves "defgh".
    int Deliver(char* buf, int len)
    {
        const int n = Next(std::min(len, static_cast<int>(incoming.size())));
        if (n > 0)
            incoming.copy(buf, static_cast<size_t>(n));
        incoming.erase(0, n > 0 ? static_cast<size_t>(n) : 0);
        return n;
    }
};

// The merged capture as "<direction>:<bytes>" entries.
std::vector<std::string> Merged(const LogPortData& data)
{
    std::vector<std::string> out;
    for (const LogPortData::PacketPtr& p : data.m_merged)
        out.push_back((p->m_direction == LOGPACKET_IN ? "in:" : "out:")
                      + std::string(p->m_buffer.get(), static_cast<size_t>(p->m_length)));
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string FileText(const std::string& path)
{
    // Binary mode keeps every byte untranslated.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CaptureFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp fills in the XXXXXX in place, giving each test its own folder.
        char name[] = "/tmp/capture-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override
    {
        // Removes the folder with everything in it, then expects the counter to have seen no
        // boxes.
        wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
        EXPECT_EQ(boxes.boxes, 0) << "the program ends: the toolkit's log would hold it in a box";
    }

    // The line SaveToFiles gives for a file of the folder.
    wxString Failure(const char* name, int error)
    {
        // The expected text for one failed file: its path and the system's message for that error
        // number.
        return "Error al escribir en el fichero " + dir + "/" + name + ": " + wxSysErrorMsgStr(error);
    }

    std::string In() { return FileText(dir + "/in.log"); }
    std::string Out() { return FileText(dir + "/out.log"); }
    std::string InOut() { return FileText(dir + "/inout.log"); }

    std::string dir;
    BoxCounter boxes;
};

} // namespace

TEST_F(CaptureFiles, RecordsBothDirectionsInTimeOrder)
{
    LogPort port;
    port.SetPort(boost::shared_ptr<ComInterface>(new ResultPort("xy")));
    char c;
    EXPECT_EQ(port.Writev("ABC", 3), 3);
    EXPECT_EQ(port.Read(&c, 1), 1);
    // Read takes "x" and Readv "y"; Merge joins these consecutive incoming chunks into one packet,
    // "in:xy".
    EXPECT_EQ(port.Readv(&c, 1), 1);
    EXPECT_EQ(port.Write("D", 1), 1);

    boost::shared_ptr<LogPortData> data = port.GetData();
    EXPECT_TRUE(data->Merge());
    EXPECT_FALSE(data->Merge());
    EXPECT_EQ(Merged(*data), (std::vector<std::string>{"out:ABC", "in:xy", "out:D"}));
    EXPECT_EQ(data->SaveToFiles(dir), "");
    EXPECT_EQ(In(), "xy");
    EXPECT_EQ(Out(), "ABCD");
    EXPECT_EQ(InOut(), "ABCxyD");
}

TEST(Capture, RecordsWhatATransferMovedAndReturnsItsResult)
{
    // Captureless lambdas convert to this plain function pointer, so each row can name its
    // transfer.
    typedef int (*Transfer)(ComInterface&, char*, int);
    const Transfer read = [](ComInterface& p, char* b, int n) { return p.Read(b, n); };
    const Transfer readv = [](ComInterface& p, char* b, int n) { return p.Readv(b, n); };
    const Transfer write = [](ComInterface& p, char* b, int n) { return p.Write(b, n); };
    const Transfer writev = [](ComInterface& p, char* b, int n) { return p.Writev(b, n); };
    struct Case { const char* name; Transfer transfer; int result; std::vector<std::string> merged; };
    // Only a positive result is recorded, and only that many bytes: a readv of 3 from "abcdefgh"
    // records "abc" and a write of 2 from "12345678" records "12"; 0 and -1 record nothing.
    const Case cases[] = {
        {"read of nothing", read, 0, {}},
        {"read error", read, -1, {}},
        {"readv timeout with 3 of 8", readv, 3, {"in:abc"}},
        {"write taking 2 of 8", write, 2, {"out:12"}},
        {"writev of nothing", writev, 0, {}},
        {"write error", write, -1, {}},
    };
    for (const Case& c : cases) {
        LogPort port;
        port.SetPort(boost::shared_ptr<ComInterface>(new ResultPort("abcdefgh", {c.result})));
        char buf[] = "12345678";
        EXPECT_EQ(c.transfer(port, buf, 8), c.result) << c.name;
        port.GetData()->Merge();
        EXPECT_EQ(Merged(*port.GetData()), c.merged) << c.name;
    }
}

TEST(Capture, PortPassesOnTheCallsThatMoveNoBytes)
{
    // A cancel and the drivers' pauses must reach the link behind the capture.
    boost::shared_ptr<ResultPort> inner(new ResultPort);
    LogPort port;
    port.SetPort(inner);
    // Results 1, 3 and 2 are ResultPort's, showing each call reached the inner port; the calls
    // list confirms the order.
    EXPECT_EQ(port.Open(), 1);
    EXPECT_EQ(port.Status(), 3);
    port.Sleep(250);
    port.Abort();
    EXPECT_EQ(port.Close(), 2);
    EXPECT_EQ(inner->calls, (std::vector<std::string>{"open", "status", "sleep:250", "abort", "close"}));
    EXPECT_FALSE(port.GetData()->Merge());
}

TEST(Capture, PortWithoutAnInnerPortMovesAndRecordsNothing)
{
    LogPort port;
    char buf[4] = {'a', 'b', 'c', 'd'};
    // With no inner port set, Open fails with -1 and every other call returns 0 without recording.
    EXPECT_EQ(port.Open(), -1);
    EXPECT_EQ(port.Close(), 0);
    EXPECT_EQ(port.Status(), 0);
    port.Sleep(250);
    port.Abort();
    EXPECT_EQ(port.Read(buf, 4), 0);
    EXPECT_EQ(port.Readv(buf, 4), 0);
    EXPECT_EQ(port.Write(buf, 4), 0);
    EXPECT_EQ(port.Writev(buf, 4), 0);
    EXPECT_FALSE(port.GetData()->Merge());
}

TEST(Capture, RunsRecordedAcrossTwoMergesStayTwoPackets)
{
    LogPortData data;
    data.Add(LOGPACKET_IN, "x", 1);
    EXPECT_TRUE(data.Merge());
    data.Add(LOGPACKET_IN, "y", 1);
    // The first Merge already emitted "in:x", so "y" becomes a new packet instead of extending it.
    EXPECT_TRUE(data.Merge());
    EXPECT_EQ(Merged(data), (std::vector<std::string>{"in:x", "in:y"}));
}

TEST_F(CaptureFiles, RunLongerThanAPacketHoldsIsMergedIntoSeveral)
{
    // A session may move more bytes in one direction than an int counts; the packet limit, made
    // small here, splits such a run and every byte still arrives in order.
    LogPortData data(4);
    data.Add(LOGPACKET_IN, "ab", 2);
    data.Add(LOGPACKET_IN, "cd", 2);
    data.Add(LOGPACKET_IN, "e", 1);
    data.Add(LOGPACKET_OUT, "x", 1);
    data.Add(LOGPACKET_IN, "fghij", 5); // one chunk longer than the limit stays whole
    data.Add(LOGPACKET_IN, "k", 1);
    EXPECT_TRUE(data.Merge());
    EXPECT_EQ(Merged(data), (std::vector<std::string>{"in:abcd", "in:e", "out:x", "in:fghij", "in:k"}));
    data.SaveToFiles(dir);
    EXPECT_EQ(In(), "abcdefghijk");
    EXPECT_EQ(InOut(), "abcdexfghijk");
}

TEST(Capture, SerialPortRecordsItsOwnTraffic)
{
    // The arguments go to ResultPort. Scripted 2 makes Read return "OK" and 3 makes Writev record
    // "ATZ". Readv's 0 records nothing. With the script spent, Write returns its full length, so
    // "+" joins "ATZ" in one out packet.
    LogSerialPort<ResultPort> port(std::string("OK\r"), std::deque<int>{2, 3, 0});
    char buf[8];
    EXPECT_EQ(port.Read(buf, 8), 2);
    EXPECT_EQ(port.Writev("ATZ\r", 4), 3);
    EXPECT_EQ(port.Readv(buf, 8), 0);
    EXPECT_EQ(port.Write("+", 1), 1);
    port.GetData()->Merge();
    EXPECT_EQ(Merged(*port.GetData()), (std::vector<std::string>{"in:OK", "out:ATZ+"}));
}

TEST_F(CaptureFiles, EveryByteValueReachesTheFilesUnchanged)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string reversed(all.rbegin(), all.rend());
    LogPortData data;
    // No Merge runs before SaveToFiles, yet the files receive both chunks in order.
    data.Add(LOGPACKET_IN, all.data(), 256);
    data.Add(LOGPACKET_OUT, reversed.data(), 256);
    data.SaveToFiles(dir);
    EXPECT_TRUE(In() == all);
    EXPECT_TRUE(Out() == reversed);
    EXPECT_TRUE(InOut() == all + reversed);
}

TEST_F(CaptureFiles, EmptyFolderMeansTheCurrentFolder)
{
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    // An empty folder means the working directory, which is restored right after the save, before
    // any check can end the test.
    LogPortData().SaveToFiles(wxString());
    ASSERT_EQ(chdir(old), 0);
    // A capture without traffic still leaves its three files, empty.
    for (const char* name : {"/in.log", "/out.log", "/inout.log"}) {
        EXPECT_TRUE(Exists(dir + name)) << name;
        EXPECT_EQ(FileText(dir + name), "") << name;
    }
}

TEST_F(CaptureFiles, NothingIsWrittenUnlessAllThreeFilesOpen)
{
    LogPortData data;
    data.Add(LOGPACKET_IN, "x", 1);
    data.Add(LOGPACKET_OUT, "y", 1);

    const std::string missing = dir + "/missing";
    // SaveToFiles does not create the folder; its text names each of the three files.
    const wxString notCreated = data.SaveToFiles(missing);
    EXPECT_FALSE(Exists(missing));
    for (const char* name : {"in.log", "out.log", "inout.log"})
        EXPECT_NE(notCreated.Find(missing + "/" + name + ": "), wxNOT_FOUND) << notCreated;

    // A directory named out.log makes only that file fail, with EISDIR.
    ASSERT_EQ(mkdir((dir + "/out.log").c_str(), 0700), 0);
    EXPECT_EQ(data.SaveToFiles(dir), Failure("out.log", EISDIR));
    // in.log was opened but holds nothing: no file is written unless all three open.
    EXPECT_EQ(In(), "");
    EXPECT_EQ(InOut(), "");
    EXPECT_TRUE(Exists(dir + "/in.log"));
}

// A disk that takes nothing more: each file that lost bytes is named once, however many packets
// it was given, and the others are written whole.
TEST_F(CaptureFiles, AFullDiskNamesEachFileThatLostBytesOnce)
{
    // Writes to /dev/full fail with ENOSPC; out.log stays a real file.
    ASSERT_EQ(symlink("/dev/full", (dir + "/in.log").c_str()), 0);
    ASSERT_EQ(symlink("/dev/full", (dir + "/inout.log").c_str()), 0);
    // A limit of 1 and alternating directions give 100 one-byte chunks, so each failing file gets
    // 50 chunks yet appears once, the two lines joined by a newline.
    LogPortData data(1);
    for (int i = 0; i < 50; ++i) {
        data.Add(LOGPACKET_IN, "x", 1);
        data.Add(LOGPACKET_OUT, "y", 1);
    }
    EXPECT_EQ(data.SaveToFiles(dir), Failure("in.log", ENOSPC) + "\n" + Failure("inout.log", ENOSPC));
    EXPECT_EQ(Out(), std::string(50, 'y'));
}

TEST(Capture, ConcurrentRecordingWhileMergingLosesNothing)
{
    const int chunks = 20000;
    LogPortData data;
    // Each thread records a numbered sequence, so a lost, doubled or reordered chunk shows.
    auto record = [&data](int direction) {
        for (int i = 0; i < chunks; ++i) {
            const std::string chunk = std::to_string(i) + ",";
            data.Add(direction, chunk.data(), static_cast<int>(chunk.size()));
        }
    };
    std::atomic<bool> recording{true};
    // The merger keeps merging while both recorders add; the atomic flag makes the stop visible to
    // this thread.
    std::thread merger([&] {
        while (recording)
            data.Merge();
    });
    std::thread in(record, LOGPACKET_IN), out(record, LOGPACKET_OUT);
    in.join();
    out.join();
    recording = false;
    merger.join();
    // A last Merge picks up chunks added after the merger's final pass.
    data.Merge();

    std::string expected, received, sent;
    for (int i = 0; i < chunks; ++i)
        expected += std::to_string(i) + ",";
    // Packets of both directions interleave; split by direction, they must give back each thread's
    // sequence in order.
    for (const LogPortData::PacketPtr& p : data.m_merged)
        (p->m_direction == LOGPACKET_IN ? received : sent)
            .append(p->m_buffer.get(), static_cast<size_t>(p->m_length));
    EXPECT_TRUE(received == expected);
    EXPECT_TRUE(sent == expected);
}
