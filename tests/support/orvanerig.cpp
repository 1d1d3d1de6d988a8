/*
 * Builds a stocked Orvane station, port and driver, and runs tabled command cases. Each case
 * connects, installs its fault replies and runs, then compares the result, the text got and the
 * lines sent since connecting.
 */
#include "orvanerig.h"

#include <gtest/gtest.h>

// Relies on declaration order: station, then the port on it, then the driver.
OrvaneRig::OrvaneRig() : station(std::make_unique<OrvaneStation>()), port(station), driver(new DataloggerOrvane(&port, port.GetClock()))
{
    // Called as a static, so the prompt is not tied to this driver; resetting it here and in the
    // destructor keeps one test's prompt from the next.
    DataloggerOrvane::ResetTerminalPrompt();
    OrvaneModel& m = Model();
    m.inputs = {{"Temp", "C", 21.5f}, {"Hum", "%", 60.0f}, {"Rad", "W/m2", std::nullopt}};
    CivilTime now{2024, 3, 5, 9, 5, 0};
    m.clock.Set(now, 0);
    AddGeneratedRecords(&m, 3, 600, CivilTime{2024, 3, 1, 0, 0, 0});
    m.program = MakeOrvaneProgram(std::string(100, 'P'));
    OrvaneNode n1{101, 1, "Nodo1", {{"T1", "Temperatura", 0, 7, {}}, {"H1", "Humedad", -1, 0, {}}}};
    OrvaneNode n2{105, 5, "Nodo5", {{"V1", "Viento", 3, 0, {}}}};
    m.nodes = {n1, n2};
    m.descriptors = {{"Temp", "C", 1, {0, 0, 1, 1}, 600, 1}, {"Hum", "%", 2, {}, 60, 0}};
}

bool OrvaneRig::Connect()
{
    bool ok = driver->Connect() == 0;
    Mark();
    return ok;
}

std::vector<std::string> OrvaneRig::Lines() const
{
    const std::vector<std::string>& all = station.GetTranscript().lines;
    std::vector<std::string> out;
    for (size_t i = m_mark; i < all.size(); ++i)
        if (!all[i].empty())
            out.push_back(all[i]);
    return out;
}

void RunCommandCase(const CommandCase& c, const char* modeSwitch)
{
    OrvaneRig rig;
    ASSERT_TRUE(rig.Connect());
    // Faults go in only after connecting, so the handshake meets ordinary replies.
    rig.Faults().replies = c.replies;
    std::string got;
    EXPECT_EQ(c.ok, c.run(*rig.driver, &got)) << c.name;
    EXPECT_EQ(c.got, got) << c.name;
    std::vector<std::string> sent;
    if (modeSwitch)
        sent.push_back(modeSwitch);
    sent.insert(sent.end(), c.sent.begin(), c.sent.end());
    EXPECT_EQ(sent, rig.Lines()) << c.name;
}
