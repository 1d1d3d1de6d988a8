// The simulated-station engine: line timing, model files and the plain station answers that
// the driver tests rely on.
#include "lineoutput.h"
#include "modelfile.h"
#include "orvanestation.h"
#include "selviostation.h"
#include "simstation.h"
#include "streams/crc16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

std::string TakeAll(SimStation& st, SimTime now)
{
    char buf[4096];
    int n = st.Take(buf, sizeof buf, now);
    return std::string(buf, n);
}

TEST(LineOutput, BytesArriveAtTheLineRate)
{
    LineOutput line;
    line.SetBaud(9600); // 1041.67 us a byte
    line.Push(std::string(96, 'a'), 0);
    line.Push("bc", 0); // waits for the line
    struct Case
    {
        SimTime now;
        int arrived;
    } cases[] = {{0, 0}, {1041, 0}, {1042, 1}, {50000, 48}, {101041, 96}, {101042, 97}, {200000, 98}};
    int total = 0;
    for (const Case& c : cases) {
        char buf[200];
        total += line.Take(buf, sizeof buf, c.now);
        EXPECT_EQ(c.arrived, total) << "at " << c.now;
    }
    EXPECT_EQ(kSimNever, line.NextArrival());
}

// A test that slows the line until something has come, then lets the rest through at once.
TEST(LineOutput, ARateChangedMidwayCarriesWhatIsStillQueued)
{
    LineOutput line;
    line.SetBaud(10000); // 1 ms a byte
    line.Push(std::string(100, 'a'), 0);
    line.Push("bc", 0); // queued behind, for 100 ms from now
    line.Push("d", 500000);
    char buf[200];
    EXPECT_EQ(10, line.Take(buf, sizeof buf, 10000));
    line.SetBaud(0);
    EXPECT_EQ(92, line.Take(buf, sizeof buf, 10000)) << "the rest and the block behind, at once";
    EXPECT_EQ(500000, line.NextArrival()) << "a block queued for later still waits for its time";
}

TEST(LineOutput, CutKeepsWhatArrivedAndDropsLaterBlocks)
{
    LineOutput line;
    line.SetBaud(10000); // 1 ms a byte
    int64_t id = line.Push("0123456789", 0);
    line.Push("tail", 0);
    EXPECT_EQ(3u, line.Arrived(id, 3000));
    line.Cut(id, 5);
    char buf[32];
    EXPECT_EQ(5, line.Take(buf, sizeof buf, 1000000));
    EXPECT_EQ("01234", std::string(buf, 5));
    EXPECT_TRUE(line.Empty());
}

TEST(SelvioStationEngine, EchoesTypedLinesButAnswersABareCrWithThePromptAlone)
{
    SimStation st(std::make_unique<SelvioStation>());
    st.Receive("\r", 1, 0);
    EXPECT_EQ("*", TakeAll(st, 0));
    st.Receive("NINPUTS\r", 8, 0);
    EXPECT_EQ("NINPUTS\r\n0\r\n*", TakeAll(st, 0));
    st.Receive("ECHO OFF\rBOGUS\r", 15, 0);
    EXPECT_EQ("ECHO OFF\r\nOK\r\n*ERROR\r\n*", TakeAll(st, 0));
    EXPECT_EQ((std::vector<std::string>{"", "NINPUTS", "ECHO OFF", "BOGUS"}), st.GetTranscript().lines);
}

TEST(SelvioStationEngine, FaultsShapeTheAnswers)
{
    SimStation st(std::make_unique<SelvioStation>());
    static_cast<SelvioStation&>(st.Protocol()).Model().echo = false;
    st.Faults().noiseBeforePrompt = 2;
    st.Faults().latency = SimMs(300);
    st.Faults().replies["PROGSTAT"] = std::string("7");
    st.Faults().replies["NINPUTS"] = std::nullopt;
    st.Receive("\rPROGSTAT\rNINPUTS\r", 18, 0);
    EXPECT_EQ("", TakeAll(st, SimMs(299)));
    EXPECT_EQ("~~*7\r\n*", TakeAll(st, SimMs(300)));
    st.Faults().dropAfter = 9;
    st.Receive("\r", 1, SimMs(300));
    EXPECT_EQ("~~", TakeAll(st, SimMs(600)));
    EXPECT_TRUE(st.Dropped());
}

// A refused line is heard, answered as told and not carried out; the same command with other
// arguments still is.
TEST(OrvaneStationEngine, ARefusedLineIsAnsweredAndNotCarriedOut)
{
    SimStation st(std::make_unique<OrvaneStation>());
    OrvaneModel& m = static_cast<OrvaneStation&>(st.Protocol()).Model();
    m.echo = false;
    m.mode = '#';
    m.nodes.resize(1);
    m.nodes[0].address = 3;
    m.nodes[0].channels.resize(2);
    st.Faults().refusals["CONNECT 3 0 4"] = std::string("-1");
    st.Faults().refusals["CONNECT 3 1 9"] = std::nullopt;
    const std::string lines = "CONNECT 3 0 4\rCONNECT 3 1 9\rCONNECT 3 1 5\r";
    st.Receive(lines.data(), static_cast<int>(lines.size()), 0);
    EXPECT_EQ("-1\r\n#5\r\n#", TakeAll(st, 0));
    EXPECT_EQ(-1, m.nodes[0].channels[0].logical);
    EXPECT_EQ(5, m.nodes[0].channels[1].logical);
    EXPECT_EQ((std::vector<std::string>{"CONNECT 3 0 4", "CONNECT 3 1 9", "CONNECT 3 1 5"}), st.GetTranscript().lines);
}

TEST(SelvioStationEngine, AnUploadIsStoredOnlyWhenItsCrcChecks)
{
    SimStation st(std::make_unique<SelvioStation>());
    SelvioModel& m = static_cast<SelvioStation&>(st.Protocol()).Model();
    m.echo = false;
    m.programSize = 4;
    const std::string upload = std::string("LOADP\r") + "ABCD";
    Crc16 crc;
    crc.UpdateBlock(reinterpret_cast<const unsigned char*>("ABCD"), 4);
    const std::string good = {static_cast<char>(crc.crc >> 8), static_cast<char>(crc.crc & 0xFF)};
    const std::string bad = {good[0], static_cast<char>(good[1] ^ 1)};
    st.Receive((upload + bad).data(), static_cast<int>(upload.size() + 2), 0);
    EXPECT_EQ("1\r\n*", TakeAll(st, 0));
    EXPECT_EQ("", m.program);
    st.Receive((upload + good).data(), static_cast<int>(upload.size() + 2), 0);
    EXPECT_EQ("0\r\n*", TakeAll(st, 0));
    EXPECT_EQ("ABCD", m.program);
}

// A late station plays a slow link: its answers arrive late, in order, and what it had already
// sent when an ESC came still arrives, as the bytes on their way over a GPRS link would.
TEST(SelvioStationEngine, LatencyDelaysAnswersLikeASlowLink)
{
    SimStation st(std::make_unique<SelvioStation>());
    SelvioModel& m = static_cast<SelvioStation&>(st.Protocol()).Model();
    m.inputs = {{"T", "C", 1.0f}};
    AddGeneratedRecords(&m, 100, 60, {2024, 1, 1, 0, 0, 0});
    st.SetBaud(9600);
    st.Faults().latency = SimMs(300);
    st.Receive("\r\r", 2, 0);
    EXPECT_EQ("", TakeAll(st, SimMs(299)));
    EXPECT_EQ("**", TakeAll(st, SimMs(303)));

    st.Receive("RETRIEVE ALL\r", 13, SimMs(400));
    const std::string early = TakeAll(st, SimMs(800)); // 100 ms of the stream
    st.Receive("\x1B", 1, SimMs(800));
    std::string rest;
    for (SimTime t = SimMs(800); t < SimMs(3000); t += SimMs(10))
        rest += TakeAll(st, t);
    // The 300 ms on the way at the ESC, about 288 bytes at 9600 baud, then the record finished
    // and the end.
    EXPECT_GT(early.size(), 80u);
    EXPECT_GE(rest.size(), 280u);
    EXPECT_LT(rest.size(), 280u + 60u);
    EXPECT_EQ("\x03\r\n*", rest.substr(rest.size() - 4));
}

// A busy station works off its lines one after another: a burst of CRs brings its prompts one
// latency apart, and a line that came meanwhile waits its turn. It echoes each line, the CR of
// an empty one too, as it takes it up.
TEST(SelvioStationEngine, ABusyStationAnswersOneLineAfterAnother)
{
    SimStation st(std::make_unique<SelvioStation>());
    static_cast<SelvioStation&>(st.Protocol()).Model().inputs = {{"T", "C", 1.0f}};
    st.Faults().latency = SimMs(1000);
    st.Faults().busy = true;
    st.Receive("\r\r\r", 3, 0);
    EXPECT_EQ("\r\n", TakeAll(st, 0));
    EXPECT_EQ("*\r\n", TakeAll(st, SimMs(1000)));
    st.Receive("NINPUTS\r", 8, SimMs(1500));
    EXPECT_EQ("*\r\n", TakeAll(st, SimMs(2999)));
    EXPECT_EQ("*NINPUTS\r\n", TakeAll(st, SimMs(3000)));
    EXPECT_EQ("", TakeAll(st, SimMs(3999)));
    EXPECT_EQ("1\r\n*", TakeAll(st, SimMs(4000)));
    // Idle again: the next line is answered one latency after it came.
    st.Receive("\r", 1, SimMs(10000));
    EXPECT_EQ("\r\n", TakeAll(st, SimMs(10999)));
    EXPECT_EQ("*", TakeAll(st, SimMs(11000)));
}

TEST(SelvioStationEngine, ABabblingStationSendsStrayBytesForEverAtItsRate)
{
    SimStation st(std::make_unique<SelvioStation>());
    st.Receive("\r", 1, 0);
    st.Faults().babble = 1000;
    EXPECT_EQ(SimMs(0), st.NextArrival());
    EXPECT_EQ("", TakeAll(st, SimMs(0)));
    EXPECT_EQ(SimMs(1), st.NextArrival());
    EXPECT_EQ(std::string(250, 'x'), TakeAll(st, SimMs(250)));
    st.Receive("NINPUTS\r", 8, SimMs(250));
    EXPECT_EQ(std::string(750, 'x'), TakeAll(st, SimMs(1000)));
}

TEST(ModelFile, BuildsAStationFromItsLines)
{
    const char* path = "simstation_test_model.txt";
    std::ofstream(path) << "family selvio\n"
                           "# a comment\n"
                           "header \"EST 1\"\n"
                           "clock 29/02/2024 23:59:30\n"
                           "input Temp C 21.5\n"
                           "input \"Rad solar\" W/m2 ---\n"
                           "record 01/01/1993 00:00:10 1.5 ---\n"
                           "records 3 600 01/01/2024 00:00:00\n"
                           "cursor 2\n"
                           "latency 20 busy\n"
                           "refuse \"USER 1\" ERROR\n"
                           "babble 300\n"
                           "escape silent\n";
    std::string error;
    std::unique_ptr<SimStation> st = LoadStation(path, &error);
    std::remove(path);
    ASSERT_TRUE(st) << error;
    SelvioModel& m = static_cast<SelvioStation&>(st->Protocol()).Model();
    EXPECT_EQ("EST 1", m.header);
    ASSERT_EQ(2u, m.inputs.size());
    EXPECT_EQ("Rad solar", m.inputs[1].name);
    EXPECT_FALSE(m.inputs[1].value);
    ASSERT_EQ(4u, m.records.size());
    EXPECT_EQ(10, m.records[0].time);
    EXPECT_EQ(21.75f, *m.records[2].values[0]);
    EXPECT_EQ(2u, m.cursor);
    EXPECT_EQ(SimMs(20), st->Faults().latency);
    EXPECT_TRUE(st->Faults().busy);
    EXPECT_EQ(300, st->Faults().babble);
    EXPECT_EQ(EscapeMode::FallSilent, st->Faults().onEscape);
    EXPECT_EQ(std::optional<std::string>("ERROR"), st->Faults().refusals["USER 1"]);
    EXPECT_EQ(1, m.clock.Get(SimMs(30000)).day);
    EXPECT_EQ(3, m.clock.Get(SimMs(30000)).month);
}

TEST(ModelFile, RefusesWhatItCannotUseWithTheLineNumber)
{
    struct Case
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"header x\n", "the model file must begin with \"family NAME\""},
        {"family orvane9\n", "line 1: unknown family \"orvane9\""},
        {"family selvio\nwind 3\n", "line 2: unknown key \"wind\""},
        {"family selvio\ninput T C warm\n", "line 2: \"warm\" is neither a number nor ---"},
        {"family selvio\nclock 30/02/2024 00:00:00\n",
         "line 2: \"30/02/2024 00:00:00\" is not a date DD/MM/YYYY and a time HH:MM:SS"},
        {"family selvio\n\nheader \"open\n", "line 3: a quote is not closed"},
        {"family selvio\nlatency -5\n", "line 2: \"-5\" is not a whole number of 0 or more"},
        {"family selvio\nlatency 5 slow\n", "line 2: \"latency\" takes MS and, optionally, network or busy"},
        {"family selvio\ncursor 1\n", "line 2: \"1\" is not a number from 0 to 0"},
    };
    for (const Case& c : cases) {
        std::string error;
        const char* path = "simstation_test_bad.txt";
        std::ofstream(path) << c.text;
        EXPECT_FALSE(LoadStation(path, &error)) << c.text;
        EXPECT_EQ(c.error, error);
        std::remove(path);
    }
}

} // namespace
