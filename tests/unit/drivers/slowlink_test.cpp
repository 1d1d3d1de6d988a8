// Every answer belongs to its own command however late the station answers, as on GPRS and GSM
// links: a whole session of each family against stations whose answers come 0 to 8000 ms late,
// late on the network (every byte alike) or from a busy station (one line after another, its
// echo at once).
#include "decoders/netinfo_types.h"
#include "familyrig.h"
#include "linksession.h"
#include "orvanestation.h"
#include "ports/comport.h"
#include "ports/socketport.h"
#include "selviostation.h"
#include "servedlinks.h"
#include "streams/stringhelpers.h"
#include "stringstreams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

long RecordLines(const std::string& text)
{
    return static_cast<long>(std::count(text.begin(), text.end(), '\n')) - 1;
}

// The operations both families share, one after the other on one connection: a stale prompt
// or answer left by one of them shows as a wrong value in the next.
void CommonSession(FamilyRig& rig)
{
    DataloggerInterface& d = rig.Driver();
    int count = -1, status = -1;
    float value = 0;
    std::string text;
    EXPECT_TRUE(d.GetNumInputs(&count));
    EXPECT_EQ(2, count);
    EXPECT_TRUE(d.GetInputValue(1, &value));
    EXPECT_EQ(12.5f, value);
    EXPECT_TRUE(d.GetInputName(2, &text));
    EXPECT_EQ("Rad", text);
    EXPECT_TRUE(d.GetInputUnit(1, &text));
    EXPECT_EQ("C", text);
    std::vector<float> values;
    std::vector<std::string> names, units;
    EXPECT_TRUE(d.GetInputValues(&values));
    EXPECT_EQ((std::vector<float>{12.5f, NO_INPUT_VALUE}), values);
    EXPECT_TRUE(d.GetInputNames(&names));
    EXPECT_EQ((Lines{"Temp", "Rad"}), names);
    EXPECT_TRUE(d.GetInputUnits(&units));
    EXPECT_EQ((Lines{"C", "W/m2"}), units);
    EXPECT_TRUE(d.GetProgramStatus(&status));
    EXPECT_EQ(1, status);

    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    EXPECT_TRUE(d.SetDateTime(28, 2, 2025, 23, 0, 0));
    EXPECT_TRUE(d.GetDateTime(&day, &month, &year, &hour, &minute, &second));
    EXPECT_EQ((std::vector<int>{28, 2, 2025, 23}), (std::vector<int>{day, month, year, hour}));

    unsigned cursor = 0;
    EXPECT_TRUE(d.GetNewDataCursor(&cursor));
    EXPECT_EQ(40u, cursor);
    EXPECT_TRUE(d.GetStoreCursor(&cursor));
    EXPECT_EQ(rig.IsOrvane() ? 50u : 40u, cursor); // Selvio has one cursor
    EXPECT_TRUE(d.SetNewDataCursor(45));
    EXPECT_TRUE(d.GetNewDataCursor(&cursor));
    EXPECT_EQ(45u, cursor);
    StringOutStream fresh, all;
    EXPECT_TRUE(d.RetrieveData(&fresh, false, 1));
    EXPECT_EQ(5, RecordLines(fresh.text));
    EXPECT_TRUE(d.RetrieveData(&all, true, 1));
    EXPECT_EQ(50, RecordLines(all.text));

    StringInStream image(rig.Image());
    EXPECT_TRUE(d.SendProgram(&image, &status));
    EXPECT_EQ(0, status);
    StringOutStream back;
    EXPECT_TRUE(d.RetrieveProgram(&back, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(rig.Image(), back.text);

    StringOutStream terminal;
    EXPECT_TRUE(d.ExecuteCommand("NINPUTS", &terminal));
    EXPECT_EQ("NINPUTS2\r\n*", terminal.text);
    EXPECT_TRUE(d.Reset());
    EXPECT_TRUE(d.Erase());
    EXPECT_TRUE(d.GetNewDataCursor(&cursor));
    EXPECT_EQ(0u, cursor);
}

// The configuration-mode operations, then a normal-mode command again.
void OrvaneSession(DataloggerOrvane& d)
{
    std::vector<int> nodes;
    EXPECT_TRUE(d.GetNodeList(&nodes));
    EXPECT_EQ((std::vector<int>{1, 5}), nodes);
    NodeInfo node;
    EXPECT_TRUE(d.GetNodeInfo(5, &node));
    EXPECT_EQ("Nodo5", node.m_name);
    ChannelInfo channel;
    EXPECT_TRUE(d.GetChannelInfo(1, 0, &channel));
    EXPECT_EQ("T1", channel.m_name);
    EXPECT_EQ(0, channel.m_logicalChannel);
    EXPECT_EQ(7, channel.m_value);
    EXPECT_TRUE(d.ConnectChannel(1, 1, 3));
    EXPECT_TRUE(d.DisconnectChannel(1, 1));
    EXPECT_TRUE(d.DisconnectAll());
    CalibrationData set, got;
    set.m_x[1] = 2.5f;
    set.m_y[1] = 7.0f;
    set.m_numPoints = 1;
    EXPECT_TRUE(d.SetCalibration(5, 0, &set));
    EXPECT_TRUE(d.GetCalibration(5, 0, &got));
    EXPECT_EQ(7.0f, got.m_y[1]);
    EXPECT_EQ(1, got.m_numPoints);
    int found = -1;
    EXPECT_TRUE(d.FindSensors(&found));
    EXPECT_EQ(2, found);
    StringOutStream descriptors, network, debug, log, dump;
    EXPECT_TRUE(d.RetrieveDescriptors(&descriptors));
    EXPECT_EQ(2u * 82u, descriptors.text.size());
    EXPECT_TRUE(d.RetrieveNetwork(&network));
    EXPECT_TRUE(d.GetDebugInfo(&debug));
    EXPECT_EQ("Reinicios: 0\r\nErrores bus: 0", Trim(debug.text, TRIM_LEFT | TRIM_RIGHT | TRIM_CRLF));
    EXPECT_TRUE(d.DebugReset());
    EXPECT_TRUE(d.MemDump(&dump, 1));
    EXPECT_TRUE(d.GetLog(&log));
    EXPECT_EQ("Arranque", Trim(log.text, TRIM_LEFT | TRIM_RIGHT | TRIM_CRLF));
    int count = -1;
    EXPECT_TRUE(d.GetNumInputs(&count));
    EXPECT_EQ(2, count);
}

// How late the answers come, and how.
struct Lateness
{
    int ms;
    bool busy;
};

std::string Describe(const Lateness& late)
{
    return "answers " + std::to_string(late.ms) + " ms late" + (late.busy ? " from a busy station" : " on the network");
}

void MakeLate(FamilyRig& rig, const Lateness& late)
{
    rig.Faults().latency = SimMs(late.ms);
    rig.Faults().busy = late.busy;
}

// Every operation after connecting, then the goodbye.
void ConnectedSession(FamilyRig& rig)
{
    ASSERT_NO_FATAL_FAILURE(CommonSession(rig));
    if (rig.IsOrvane())
        OrvaneSession(rig.Orvane());
    EXPECT_EQ(1, rig.Driver().Disconnect());
    EXPECT_EQ("EXIT", rig.Commands().back());
}

TEST(SlowLink, EveryOperationOfBothFamiliesGetsItsOwnAnswer)
{
    for (bool busy : {false, true}) {
        for (int ms : {0, 50, 300, 500, 1000, 2000}) {
            const Lateness late{ms, busy};
            SCOPED_TRACE(Describe(late));
            ForEachFamily([&late](FamilyRig& rig) {
                MakeLate(rig, late);
                ASSERT_EQ(0, rig.Driver().Connect());
                ConnectedSession(rig);
            });
        }
    }
}

// Connecting costs three answer times: the prompt of one CR, then the two set-up lines; also from
// a busy station, which answers one line after another. A command then costs its own two answers
// (the wake-up CR and the command) and nothing more.
TEST(SlowLink, ConnectingCostsThreeAnswerTimesAndACommandTwo)
{
    for (bool busy : {false, true}) {
        for (int ms : {300, 1000, 2000}) {
            const Lateness late{ms, busy};
            SCOPED_TRACE(Describe(late));
            ForEachFamily([&late](FamilyRig& rig) {
                MakeLate(rig, late);
                const SimTime start = rig.Port().Now();
                ASSERT_EQ(0, rig.Driver().Connect());
                EXPECT_LT(rig.Port().Now() - start, SimMs(3 * late.ms + 200));
                const SimTime before = rig.Port().Now();
                int count = 0;
                EXPECT_TRUE(rig.Driver().GetNumInputs(&count));
                EXPECT_LT(rig.Port().Now() - before, SimMs(2 * late.ms + 20));
            });
        }
    }
}

// An echoed CR is no answer: the prompt of the first CR is waited for as long as any answer, a
// burst goes out only once it is overdue, and the prompts owed to every CR sent are read before
// the first set-up line goes out.
TEST(SlowLink, BurstsFollowAnOverdueCrAndEveryPromptIsTakenBeforeTheFirstLine)
{
    const struct
    {
        Lateness late;
        int crs;
    } cases[] = {{{1000, true}, 1}, {{1000, false}, 1}, {{2000, true}, 1},
                 {{2000, false}, 1}, {{2600, true}, 4}, {{2600, false}, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.late));
        ForEachFamily([&c](FamilyRig& rig) {
            MakeLate(rig, c.late);
            ASSERT_EQ(0, rig.Driver().Connect());
            const std::string heard = rig.Station().GetTranscript().bytes;
            EXPECT_EQ(std::string(c.crs, '\r') + "ECHO OFF\r", heard.substr(0, heard.find("VERBOSE")));
            // Nothing of the bursts is left on the line for the first command.
            std::vector<std::string> names;
            EXPECT_TRUE(rig.Driver().GetInputNames(&names));
            EXPECT_EQ((Lines{"Temp", "Rad"}), names);
        });
    }
}

// Answers later than any wait: the first prompt tells how late the link answers, and every
// wait after it is as long. A connect that cannot get in step (the prompts owed to its CRs not
// all in) gives up within the time a line that never answers is given; one that does gets every
// answer right.
TEST(SlowLink, LaterThanAnyWaitTheConnectGivesUpInTimeOrEveryAnswerIsRight)
{
    for (bool busy : {false, true}) {
        for (int ms : {2600, 3000, 4000, 8000}) {
            const Lateness late{ms, busy};
            SCOPED_TRACE(Describe(late));
            ForEachFamily([&late](FamilyRig& rig) {
                MakeLate(rig, late);
                const SimTime start = rig.Port().Now();
                if (rig.Driver().Connect() != 0) {
                    EXPECT_LE(rig.Port().Now() - start, SimMs(rig.IsOrvane() ? 10600 : 18500));
                    EXPECT_FALSE(rig.Port().IsOpen());
                    return;
                }
                ConnectedSession(rig);
            });
        }
    }
    // Over a network both families get in step at 3 s.
    ForEachFamily([](FamilyRig& rig) {
        MakeLate(rig, {3000, false});
        EXPECT_EQ(0, rig.Driver().Connect());
    });
}

// A command left unanswered on a slow link puts the line out of step: the next one looks for the
// prompt again, waiting as long as the link has shown its answers take, and gets its own answer.
TEST(SlowLink, AfterAnUnansweredCommandTheNextGetsItsOwnAnswer)
{
    for (const Lateness& late : {Lateness{2600, true}, Lateness{3000, false}, Lateness{5000, false}}) {
        SCOPED_TRACE(Describe(late));
        ForEachFamily([&late](FamilyRig& rig) {
            MakeLate(rig, late);
            ASSERT_EQ(0, rig.Driver().Connect());
            rig.Faults().replies["NINPUTS"] = std::nullopt;
            int count = -1;
            EXPECT_FALSE(rig.Driver().GetNumInputs(&count));
            rig.Faults().replies.clear();
            float value = 0;
            EXPECT_TRUE(rig.Driver().GetInputValue(1, &value));
            EXPECT_EQ(12.5f, value);
            EXPECT_TRUE(rig.Driver().GetNumInputs(&count));
            EXPECT_EQ(2, count);
        });
    }
}

// A driver whose link went without a Disconnect starts a new one from scratch: the station of
// the new link echoes again, and is told not to.
TEST(SlowLink, ConnectStartsFromScratchAfterALinkWasLost)
{
    ForEachFamily([](FamilyRig& rig) {
        ASSERT_EQ(0, rig.Driver().Connect());
        SelvioModel* selvio = rig.IsOrvane() ? nullptr : &static_cast<SelvioStation&>(rig.Station().Protocol()).Model();
        if (selvio)
            selvio->echo = selvio->verbose = true;
        else
            static_cast<OrvaneStation&>(rig.Station().Protocol()).Model().echo = true;
        const size_t before = rig.Commands().size();
        ASSERT_EQ(0, rig.Driver().Connect());
        const Lines sent = rig.Commands();
        EXPECT_EQ((Lines{"ECHO OFF", "VERBOSE OFF"}), Lines(sent.begin() + static_cast<long>(before), sent.end()));
        int count = 0;
        EXPECT_TRUE(rig.Driver().GetNumInputs(&count));
        EXPECT_EQ(2, count);
    });
}

// The image of a session and what the station needs to take it.
std::string SessionImage(SelvioModel& m)
{
    m.programSize = 64;
    return std::string(64, '\x11');
}

std::string SessionImage(OrvaneModel&)
{
    return MakeOrvaneProgram(std::string(40, 'Q'));
}

// The same over the real ports, against served stations whose answers come late.
template <class Station, class Driver> void ServedSession(bool tcp, int latencyMs)
{
    SimStation station(std::make_unique<Station>());
    auto& m = static_cast<Station&>(station.Protocol()).Model();
    StockSessionStation(m);
    const std::string image = SessionImage(m);
    station.Faults().latency = SimMs(latencyMs);
    StationServer server(station);
    ServedPort port = PortToServer(server, tcp);
    ASSERT_TRUE(port);
    ReleasePtr<Driver> driver(new Driver(port.get()));
    ASSERT_NO_FATAL_FAILURE(OpenSession(*driver, image));
    int count = 0;
    EXPECT_TRUE(driver->GetNumInputs(&count));
    EXPECT_EQ(2, count);
    CloseSession(*driver, server);
}

TEST(SlowLinkServed, SelvioOverTcpAnswering300MsLate)
{
    ServedSession<SelvioStation, DataloggerSelvio>(true, 300);
}

TEST(SlowLinkServed, OrvaneOverTcpAnswering300MsLate)
{
    ServedSession<OrvaneStation, DataloggerOrvane>(true, 300);
}

TEST(SlowLinkServed, SelvioOverAPseudoTerminalAnswering50MsLate)
{
    ServedSession<SelvioStation, DataloggerSelvio>(false, 50);
}

TEST(SlowLinkServed, OrvaneOverAPseudoTerminalAnswering50MsLate)
{
    ServedSession<OrvaneStation, DataloggerOrvane>(false, 50);
}

} // namespace
