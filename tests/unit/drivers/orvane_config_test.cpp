// The Orvane driver's configuration-mode operations (sensor network, calibration, memory dump,
// debug) and the log, against a simulated Orvane station on virtual time.
#include "decoders/calibrationpacket.h"
#include "decoders/netinfo_types.h"
#include "orvanerig.h"
#include "streams/crc16.h"
#include "stringstreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

namespace {

using Lines = std::vector<std::string>;

// Joins address, name, id and channel count with single spaces, so a case can compare a whole
// reply against one expected string.
std::string Show(const NodeInfo& n)
{
    return std::to_string(n.m_address) + " " + n.m_name + " " + std::to_string(n.m_id) + " " +
           std::to_string(n.m_numChannels);
}

// Joins channel number, name, text, logical channel and value with single spaces. An empty text
// leaves two spaces side by side, as in "0 old  0 99".
std::string Show(const ChannelInfo& c)
{
    return std::to_string(c.m_channel) + " " + c.m_name + " " + c.m_text + " " + std::to_string(c.m_logicalChannel) +
           " " + std::to_string(c.m_value);
}

// Each case gives a name, the reply overrides keyed by command word, the call to make, the lines
// the station must receive, the expected result, and the text the call leaves in got.
// RunCommandCase runs each one with "CONFIG" as its second argument.
TEST(OrvaneConfigMode, CommandsAndTheirReplies)
{
    // The list is seeded with 9. A silent station must leave it as "9;", while a good reply
    // replaces it with the station's "1;5;".
    auto nodeList = [](DataloggerOrvane& d, std::string* got) {
        std::vector<int> nodes = {9};
        bool ok = d.GetNodeList(&nodes);
        for (int n : nodes)
            *got += std::to_string(n) + ";";
        return ok;
    };
    // Returns an action bound to one node address. The "old" name shows that a refused reply, with
    // three tokens or for an unknown node, writes nothing into the struct.
    auto nodeInfo = [](int node) {
        return [node](DataloggerOrvane& d, std::string* got) {
            NodeInfo info;
            info.m_name = "old";
            bool ok = d.GetNodeInfo(node, &info);
            *got = Show(info);
            return ok;
        };
    };
    // The "old" name and the value 99 mark what a refused reply must leave alone. With five tokens
    // the reply is accepted and the value comes out 0 rather than the 44 sent, while with three
    // tokens the struct keeps "old" and 99.
    auto channelInfo = [](int node, int channel) {
        return [node, channel](DataloggerOrvane& d, std::string* got) {
            ChannelInfo info;
            info.m_name = "old";
            info.m_value = 99;
            bool ok = d.GetChannelInfo(node, channel, &info);
            *got = Show(info);
            return ok;
        };
    };
    // Always asks to wire node 1, channel 1 to logical channel 7. Success needs the station to
    // answer with the channel; "0" or silence makes the call fail.
    auto connect = [](DataloggerOrvane& d, std::string*) { return d.ConnectChannel(1, 1, 7); };
    auto disconnect = [](int node, int channel) {
        return [node, channel](DataloggerOrvane& d, std::string*) { return d.DisconnectChannel(node, channel); };
    };
    // The expected line "DISCONNECT ALL" shows that the whole network is cleared by one command. A
    // reply of "-1" makes the call fail.
    auto disconnectAll = [](DataloggerOrvane& d, std::string*) { return d.DisconnectAll(); };
    // The count starts at -1, so a silent station leaves "-1" while the default reply gives 2.
    auto find = [](DataloggerOrvane& d, std::string* got) {
        int count = -1;
        bool ok = d.FindSensors(&count);
        *got = std::to_string(count);
        return ok;
    };
    // A nullopt reply override makes the simulated station stay silent for that command word.
    const std::nullopt_t mute = std::nullopt;
    const CommandCase cases[] = {
        {"find", {}, find, {"FIND"}, true, "2"},
        {"find not answered", {{"FIND", mute}}, find, {"FIND"}, false, "-1"},
        {"node list", {}, nodeList, {"NODELIST"}, true, "1;5;"},
        {"node list not answered", {{"NODELIST", mute}}, nodeList, {"NODELIST"}, false, "9;"},
        {"node info", {}, nodeInfo(5), {"NODEINFO 5"}, true, "5 Nodo5 105 1"},
        {"node info 5 Nodo5 105 4", {{"NODEINFO", "5\r\nNodo5\r\n105\r\n4"}}, nodeInfo(5), {"NODEINFO 5"}, true,
         "5 Nodo5 105 4"},
        {"node info of three tokens", {{"NODEINFO", "5\r\nNodo5\r\n105"}}, nodeInfo(5), {"NODEINFO 5"}, false,
         "0 old 0 0"},
        {"unknown node", {}, nodeInfo(7), {"NODEINFO 7"}, false, "0 old 0 0"},
        {"channel info of six tokens", {}, channelInfo(1, 0), {"CHINFO 1 0"}, true, "0 T1 Temperatura 0 7"},
        {"channel info of five tokens", {{"CHINFO", "T2\r\nHum\r\nx\r\n-1\r\n44"}}, channelInfo(1, 1),
         {"CHINFO 1 1"}, true, "1 T2 Hum -1 0"},
        {"channel info of three tokens", {{"CHINFO", "T2\r\nHum\r\nx"}}, channelInfo(1, 1), {"CHINFO 1 1"}, false,
         "0 old  0 99"},
        {"connect answered with the channel", {}, connect, {"CONNECT 1 1 7"}, true, ""},
        {"connect answered with 0", {{"CONNECT", "0"}}, connect, {"CONNECT 1 1 7"}, false, ""},
        {"connect not answered", {{"CONNECT", mute}}, connect, {"CONNECT 1 1 7"}, false, ""},
        {"disconnect", {}, disconnect(1, 0), {"DISCONNECT 1 0"}, true, ""},
        {"disconnect of an unknown channel", {}, disconnect(1, 2), {"DISCONNECT 1 2"}, false, ""},
        {"disconnect all", {}, disconnectAll, {"DISCONNECT ALL"}, true, ""},
        {"disconnect all answered -1", {{"DISCONNECT", "-1"}}, disconnectAll, {"DISCONNECT ALL"}, false, ""},
    };
    // Every case runs on a fresh run of RunCommandCase, so the overrides of one case cannot leak
    // into the next.
    for (const CommandCase& c : cases)
        RunCommandCase(c, "CONFIG");
}

// Node address 1 is the first node of the model and address 5 the second. Connecting puts 7 on
// nodes[0].channels[1], and disconnecting channel 0 sets its logical channel to -1. DisconnectAll
// also reaches nodes[1], a node no earlier call touched.
TEST(OrvaneConfigMode, ConnectingAndDisconnectingRewiresTheStation)
{
    OrvaneRig rig;
    ASSERT_TRUE(rig.Connect());
    EXPECT_TRUE(rig.driver->ConnectChannel(1, 1, 7));
    EXPECT_EQ(7, rig.Model().nodes[0].channels[1].logical);
    EXPECT_TRUE(rig.driver->DisconnectChannel(1, 0));
    EXPECT_EQ(-1, rig.Model().nodes[0].channels[0].logical);
    EXPECT_TRUE(rig.driver->DisconnectAll());
    EXPECT_EQ(-1, rig.Model().nodes[1].channels[0].logical);
}

TEST(OrvaneNetwork, TheStreamIsPassedOnUpToItsEndMarker)
{
    struct Case
    {
        const char* name;
        // Setup runs after Connect, so the fault hits only the RETNET transfer and not the
        // connection.
        std::function<void(OrvaneRig&)> setup;
        bool ok;
        bool whole; // out holds the whole stream
    } cases[] = {
        {"two nodes", [](OrvaneRig&) {}, true, true},
        {"no nodes", [](OrvaneRig& r) { r.Model().nodes.clear(); }, true, true},
        {"end marker damaged", [](OrvaneRig& r) { r.Faults().damageAt = int64_t(NetworkStream(r.Model()).size()) - 1; },
         false, false},
        {"text before the first tag", [](OrvaneRig& r) { r.Faults().damageAt = 0; }, false, false},
        {"cut short", [](OrvaneRig& r) { r.Faults().truncateAfter = 100; }, false, false},
    };
    // Each case gets a new rig, so the faults and cleared nodes of one case do not reach the next.
    for (const Case& c : cases) {
        OrvaneRig rig;
        ASSERT_TRUE(rig.Connect());
        c.setup(rig);
        StringOutStream out;
        EXPECT_EQ(c.ok, rig.driver->RetrieveNetwork(&out)) << c.name;
        if (c.whole) {
            // Only whole streams are compared, because the output of a failed transfer holds
            // whatever arrived before the fault.
            EXPECT_EQ(NetworkStream(rig.Model()), out.text) << c.name;
        }
        // The same two lines go out in every case, failures included, so each failure comes from
        // the reply and not from a command left unsent.
        EXPECT_EQ((Lines{"CONFIG", "RETNET"}), rig.Lines()) << c.name;
    }
}

TEST(OrvaneDescriptors, TheTableWithoutItsHeader)
{
    struct Case
    {
        const char* name;
        size_t descriptors;
        // -1 leaves the stream whole. 3 + 100 cuts it 100 bytes into the body that follows the
        // three bytes the driver drops.
        int64_t truncate;
        bool ok;
    } cases[] = {{"zero length", 0, -1, true}, {"two records", 2, -1, true}, {"short body", 2, 3 + 100, false}};
    for (const Case& c : cases) {
        OrvaneRig rig;
        // The model and the faults are set before Connect, unlike the network test.
        rig.Model().descriptors.resize(c.descriptors);
        rig.Faults().truncateAfter = c.truncate;
        ASSERT_TRUE(rig.Connect());
        StringOutStream out;
        EXPECT_EQ(c.ok, rig.driver->RetrieveDescriptors(&out)) << c.name;
        // The driver passes on the table minus its first three bytes. On a cut, the first 100 body
        // bytes must still have reached out.
        const std::string table = DescriptorTable(rig.Model()).substr(3);
        EXPECT_EQ(c.ok ? table : table.substr(0, 100), out.text) << c.name;
        // Each descriptor record takes 82 bytes, so two records give 164 bytes and zero records
        // give an empty table, which still counts as success.
        EXPECT_EQ(82 * c.descriptors, table.size());
    }
}

CalibrationData TwoPoints()
{
    CalibrationData d;
    d.m_x[0] = 0.0f;
    d.m_y[0] = -40.0f;
    d.m_x[1] = 1.0f;
    d.m_y[1] = 60.25f;
    std::memcpy(&d.m_x[5], "\x01\x00\xC0\x7F", 4); // a NaN with a payload crosses bit for bit
    // This field holds the index of the last point, so 1 means the two points set above.
    d.m_numPoints = 1;
    return d;
}

// Compares raw bytes rather than floats, so the NaN in m_x[5] matches itself; == on floats would
// report it unequal.
bool SameBits(const CalibrationData& a, const CalibrationData& b)
{
    return std::memcmp(a.m_x, b.m_x, sizeof a.m_x) == 0 && std::memcmp(a.m_y, b.m_y, sizeof a.m_y) == 0 &&
           a.m_numPoints == b.m_numPoints;
}

TEST(OrvaneCalibration, TheStationChecksAndStoresTheSetcalPacket)
{
    OrvaneRig rig;
    ASSERT_TRUE(rig.Connect());
    const CalibrationData data = TwoPoints();
    EXPECT_TRUE(rig.driver->SetCalibration(1, 1, &data));
    EXPECT_TRUE(SameBits(data, rig.Model().nodes[0].channels[1].calibration));
    const std::string& bytes = rig.station.GetTranscript().bytes;
    // The packet starts just after "SETCAL\r", 7 bytes, and spans SETCAL_PACKET_SIZE, which the
    // next line pins to 54.
    const std::string packet = bytes.substr(bytes.find("SETCAL\r") + 7, SETCAL_PACKET_SIZE);
    ASSERT_EQ(54u, packet.size());
    // The first two bytes carry the node address and the channel, both 1 here.
    EXPECT_EQ(1, packet[0]);
    EXPECT_EQ(1, packet[1]);
    EXPECT_EQ(std::string("\x00\x00\x20\xC2", 4), packet.substr(26, 4)); // y[0] = -40, little-endian
    EXPECT_EQ(1, packet[50]); // two points: the index of the last one
    // The packet ends in its check bytes, so a CRC run over all 54 bytes must come to zero.
    Crc16 crc;
    crc.UpdateBlock(reinterpret_cast<const unsigned char*>(packet.data()), 54);
    EXPECT_EQ(0u, crc.crc);

    CalibrationData tooMany = data;
    // A last index of 6 must make SetCalibration fail.
    tooMany.m_numPoints = 6;
    EXPECT_FALSE(rig.driver->SetCalibration(1, 1, &tooMany));
    EXPECT_FALSE(rig.driver->SetCalibration(9, 0, &data)); // no such node
    // With SETCAL unanswered, a packet the driver sends correctly still fails.
    rig.Faults().replies["SETCAL"] = std::nullopt;
    EXPECT_FALSE(rig.driver->SetCalibration(1, 1, &data));
}

TEST(OrvaneCalibration, TheGetcalBlockIsReadBitForBitAndRefusedWithoutItsCr)
{
    const CalibrationData stored = TwoPoints();
    // The station's reply is a CR followed by the stored block. The "last byte not CR" case keeps
    // the first 51 bytes and replaces the 52nd with X, so the reply must end in a CR.
    const std::string block = "\r" + CalibrationBlock(stored);
    struct Case
    {
        const char* name;
        std::optional<std::string> reply; // none: the station's own
        bool ok;
    } cases[] = {
        {"as stored", std::nullopt, true},
        {"last byte not CR", block.substr(0, 51) + "X", false},
        {"short block", block.substr(0, 40), false},
        {"refused", std::string("ERROR"), false},
    };
    for (const Case& c : cases) {
        OrvaneRig rig;
        // nodes[1] is the station's node 5, the node the GETCAL 5 0 request reads.
        rig.Model().nodes[1].channels[0].calibration = stored;
        if (c.reply)
            rig.Faults().replies["GETCAL"] = c.reply;
        ASSERT_TRUE(rig.Connect());
        CalibrationData got;
        // A sentinel: no failing case may write into got.
        got.m_y[3] = 123.0f;
        EXPECT_EQ(c.ok, rig.driver->GetCalibration(5, 0, &got)) << c.name;
        // On failure, both sides become default structs, so only the sentinel check that follows
        // carries weight.
        EXPECT_TRUE(SameBits(c.ok ? stored : CalibrationData{}, c.ok ? got : CalibrationData{})) << c.name;
        if (!c.ok) {
            EXPECT_EQ(123.0f, got.m_y[3]) << c.name;
        }
        EXPECT_EQ((Lines{"CONFIG", "GETCAL 5 0"}), rig.Lines()) << c.name;
        EXPECT_TRUE(rig.driver->DisconnectAll()) << c.name; // what is left of the answer is drained
    }
}

TEST(OrvaneMemDump, TheFlashArrivesAsText)
{
    OrvaneRig rig;
    // Two erased pages come into the flash image. The header reports 792 bytes, and only the three
    // records appear as lines.
    rig.Model().erasedPages = 2;
    ASSERT_TRUE(rig.Connect());
    StringOutStream out;
    EXPECT_TRUE(rig.driver->MemDump(&out, 1));
    EXPECT_EQ("Memoria: 792 bytes"
              "\n01/03/2024 00:00:00 21.5 60 *"
              "\n01/03/2024 00:10:00 21.75 60.25 *"
              "\n01/03/2024 00:20:00 22 60.5 *",
              out.text);
    EXPECT_EQ((Lines{"CONFIG", "MEMDUMP"}), rig.Lines());
    StringOutStream raw;
    // Format 0 passes the reply unchanged: CR LF, the four length bytes, then every flash page in
    // order.
    EXPECT_TRUE(rig.driver->MemDump(&raw, 0));
    std::string flash;
    for (const std::string& page : FlashPages(rig.Model()))
        flash += page;
    EXPECT_EQ(std::string("\r\n\x18\x03\0\0", 6) + flash, raw.text); // 792 = 0x318
    // Format 2 is refused.
    EXPECT_FALSE(rig.driver->MemDump(&raw, 2));
    rig.Faults().truncateAfter = 300;
    // The flash cut off after 300 bytes fails even in the decoded format.
    EXPECT_FALSE(rig.driver->MemDump(&raw, 1));
    // Four calls give only three MEMDUMP lines, because the format-2 call fails without sending
    // anything. CONFIG goes out once, because the driver stays in configuration mode between
    // calls.
    EXPECT_EQ((Lines{"CONFIG", "MEMDUMP", "MEMDUMP", "MEMDUMP"}), rig.Lines());
}

TEST(OrvaneMemDump, AnAbortSendsOneEscEndsAsAbortedAndTheNextCommandWorks)
{
    OrvaneRig rig;
    // At 9600 baud the dump arrives slowly enough for the abort to land in the middle of it.
    rig.station.SetBaud(9600);
    rig.Model().erasedPages = 40;
    ASSERT_TRUE(rig.Connect());
    std::vector<int> nodes;
    ASSERT_TRUE(rig.driver->GetNodeList(&nodes)); // already in configuration mode
    const size_t before = rig.station.GetTranscript().bytes.size();
    // The callback fires once the driver has read 500 bytes of the dump beyond the prompt that
    // answers its wake-up CR.
    rig.port.AfterBytesRead(rig.station.Sent() + 1 + 500, [&rig] { rig.driver->Abort(); });
    StringOutStream out;
    EXPECT_FALSE(rig.driver->MemDump(&out, 1));
    EXPECT_FALSE(out.text.empty()); // the pages so far are kept
    const std::string sent = rig.station.GetTranscript().bytes.substr(before);
    // Exactly one ESC goes out for the abort, however many more dump bytes follow it.
    EXPECT_EQ(1, std::count(sent.begin(), sent.end(), '\x1B'));
    // The abort has to be cleared before the next command will run.
    rig.driver->ClearAbort();
    nodes.clear();
    EXPECT_TRUE(rig.driver->GetNodeList(&nodes));
    // A correct node list shows the rest of the dump was drained rather than read as the reply.
    EXPECT_EQ((std::vector<int>{1, 5}), nodes);
}

TEST(OrvaneDebug, DebugTextResetAndLogCopyUpToTheirPrompts)
{
    OrvaneRig rig;
    rig.Model().debugText = "Reinicios: 2\r\nErrores bus: 0";
    rig.Model().log = "01/03/2024 arranque\r\n02/03/2024 corte";
    ASSERT_TRUE(rig.Connect());
    StringOutStream debug, log;
    EXPECT_TRUE(rig.driver->GetDebugInfo(&debug));
    // The copy runs up to the prompt and includes the CR LF that comes before it.
    EXPECT_EQ("Reinicios: 2\r\nErrores bus: 0\r\n", debug.text);
    EXPECT_TRUE(rig.driver->GetLog(&log));
    EXPECT_EQ("01/03/2024 arranque\r\n02/03/2024 corte\r\n", log.text);
    EXPECT_TRUE(rig.driver->DebugReset());
    EXPECT_EQ(1, rig.Model().debugResets);
    // GetLog leaves configuration mode with EXIT, so DebugReset sends CONFIG again before DRESET.
    EXPECT_EQ((Lines{"CONFIG", "DINFO", "EXIT", "LOG", "CONFIG", "DRESET"}), rig.Lines());
    // A silent DINFO makes GetDebugInfo fail.
    rig.Faults().replies["DINFO"] = std::nullopt;
    EXPECT_FALSE(rig.driver->GetDebugInfo(&debug));
}

// A report file that stops taking bytes must not pass for a saved report: the debug report would
// go on to reset the station's counters.
TEST(OrvaneDebug, ASinkThatRefusesBytesFailsTheCopyAndKeepsTheStationInStep)
{
    struct FullDisk : OutStreamInterface {
        // Returning 0 accepts no bytes at all, as a full disk would.
        int Write(const void*, int) override { return 0; }
    } full;
    OrvaneRig rig;
    rig.Model().debugText = "Reinicios: 2";
    rig.Model().log = "arranque";
    ASSERT_TRUE(rig.Connect());
    EXPECT_FALSE(rig.driver->GetDebugInfo(&full));
    EXPECT_FALSE(rig.driver->GetLog(&full));
    // The later copy into a working sink must return the whole log and nothing else. That shows
    // the failed copies left no unread bytes or wrong mode behind.
    StringOutStream log;
    EXPECT_TRUE(rig.driver->GetLog(&log));
    EXPECT_EQ("arranque\r\n", log.text);
}

} // namespace
