// The simulated Orvane station on its own: its two modes and its model-file keys.
#include "modelfile.h"
#include "orvanestation.h"
#include "simstation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// Feeds bytes to the station and returns whatever it has ready in one Take of up to 4096 bytes.
std::string Say(SimStation& st, const std::string& bytes)
{
    st.Receive(bytes.data(), static_cast<int>(bytes.size()), 0);
    char buf[4096];
    return std::string(buf, st.Take(buf, sizeof buf, 0));
}

TEST(OrvaneStationEngine, AnswersWithThePromptOfItsMode)
{
    SimStation st(std::make_unique<OrvaneStation>());
    // Echo is turned off so each answer holds only the station's reply and prompt.
    static_cast<OrvaneStation&>(st.Protocol()).Model().echo = false;
    // The prompt is "*" in normal mode and "#" in config mode. NODELIST is refused outside config
    // and NINPUTS inside it, and CONFIG and EXIT switch between the two.
    const std::pair<const char*, const char*> talk[] = {
        {"\r", "*"},
        {"NODELIST\r", "ERROR\r\n*"},
        {"CONFIG\r", "\r\n#"},
        {"\r", "#"},
        {"NINPUTS\r", "ERROR\r\n#"},
        {"NODELIST\r", "\r\n#"},
        {"EXIT\r", "\r\n*"},
        {"EXIT\r", ""}, // leaves command mode quietly
        {"NINPUTS\r", "0\r\n*"},
    };
    for (const auto& t : talk)
        EXPECT_EQ(t.second, Say(st, t.first)) << t.first;
}

std::unique_ptr<SimStation> Load(const std::string& text, std::string* error)
{
    // ctest runs each test in its own process at the same time: one file per test.
    const std::string path =
        std::string("orvanestation_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
    // The temporary stream is flushed and closed at the end of this statement, before LoadStation
    // reads the file.
    std::ofstream(path) << text;
    std::unique_ptr<SimStation> st = LoadStation(path, error);
    // The file is removed whether loading succeeded or not.
    std::remove(path.c_str());
    return st;
}

TEST(OrvaneModelFile, BuildsTheStationFromItsLines)
{
    std::string error;
    std::unique_ptr<SimStation> st = Load("family orvane\n"
                                          "header \"NV500 EST\"\n"
                                          "input Temp C 21.5\n"
                                          "records 3 600 01/01/2024 00:00:00\n"
                                          "program 90\n"
                                          "node 5 105 \"Nodo 5\"\n"
                                          "channel T1 Temperatura 3\n"
                                          "channel H1 Humedad\n"
                                          "calibration 0 -40 1e-7 60.125\n"
                                          "node 6 106 Corto 3\n"
                                          "descriptor Temp C 1 600 1 0 -40 1 60\n"
                                          "find_time 2500\n"
                                          "erased_pages 0\n"
                                          "mode config\n"
                                          "debug \"Reinicios: 1\"\n",
                                          &error);
    ASSERT_TRUE(st) << error;
    OrvaneModel& m = static_cast<OrvaneStation&>(st->Protocol()).Model();
    EXPECT_EQ("NV500 EST", m.header);
    ASSERT_EQ(3u, m.records.size());
    // "records 3 600" from midnight puts record 1 at 00:10:00, 600 seconds after record 0.
    EXPECT_EQ(OrvaneSeconds({2024, 1, 1, 0, 10, 0}), m.records[1].time);
    ASSERT_EQ(100u, m.program.size());
    EXPECT_EQ(std::string("\x54\x01\x64\x00", 4), m.program.substr(0, 4));
    ASSERT_EQ(2u, m.nodes.size());
    EXPECT_EQ("Nodo 5", m.nodes[0].name);
    ASSERT_EQ(2u, m.nodes[0].channels.size());
    // A channel with a trailing number gets it as its logical channel; H1 has none and gets -1.
    EXPECT_EQ(3, m.nodes[0].channels[0].logical);
    EXPECT_EQ(-1, m.nodes[0].channels[1].logical);
    // A calibration line belongs to the latest channel, H1, so T1 keeps an empty table.
    const CalibrationData& table = m.nodes[0].channels[1].calibration;
    EXPECT_EQ(1, table.m_numPoints);
    EXPECT_EQ(1e-7f, table.m_x[1]);
    EXPECT_EQ(60.125f, table.m_y[1]);
    EXPECT_EQ(0, m.nodes[0].channels[0].calibration.m_numPoints);
    EXPECT_EQ(2, AnnouncedChannels(m.nodes[0]));
    // Node 6 announces 3 channels on its own line but has no channel lines; without that count,
    // node 5 announces its 2 channel lines.
    EXPECT_EQ(3, AnnouncedChannels(m.nodes[1])) << "announced, none sent";
    ASSERT_EQ(1u, m.descriptors.size());
    // After name, unit and three numbers, the rest of a descriptor line are its values.
    EXPECT_EQ((std::vector<float>{0, -40, 1, 60}), m.descriptors[0].values);
    EXPECT_EQ(SimMs(2500), m.findTime);
    EXPECT_EQ(0, m.erasedPages);
    EXPECT_EQ('#', m.mode);
    EXPECT_EQ("Reinicios: 1", m.debugText);
}

TEST(OrvaneModelFile, RefusesWhatItCannotUseWithTheLineNumber)
{
    // Each refusal names the line of the file at which loading stopped.
    const std::pair<const char*, const char*> cases[] = {
        {"family orvane\nchannel T1 Temp\n", "line 2: \"channel\" comes after its \"node\""},
        {"family orvane\nnode 300 1 N\n", "line 2: \"300\" is not a number from 0 to 255"},
        {"family orvane\ndescriptor T C 1 600 1 0\n", "line 2: descriptor points come in pairs"},
        {"family orvane\ndescriptor T C 1 600 1 0 ---\n", "line 2: a descriptor point needs a number"},
        {"family orvane\nnode 1 1 N\ncalibration 0 1 2 3\n", "line 3: \"calibration\" comes after its \"channel\""},
        {"family orvane\nnode 1 1 N\nchannel C T\ncalibration 0 1 2 3 4\n", "line 4: calibration points come in pairs"},
        {"family orvane\nnode 1 1 N\nchannel C T\ncalibration 0 1\n",
         "line 4: wrong number of values for \"calibration\""},
        {"family orvane\nmode fast\n", "line 2: \"mode\" takes normal or config"},
        {"family orvane\ndebug \"a # b\"\n", "line 2: \"debug\" cannot hold #"},
        {"family orvane\nlog \"a * b\"\n", "line 2: \"log\" cannot hold *"},
        {"family orvane\nprogram_size 10\n", "line 2: unknown key \"program_size\""},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Load(c.first, &error)) << c.first;
        EXPECT_EQ(c.second, error);
    }
}

} // namespace
