#ifndef TESTS_LINKSESSION_H
#define TESTS_LINKSESSION_H

// The steps of a technician's session that both families share, each checked against a served
// station that StockSessionStation set up.

#include "drivers/dataloggerinterface.h"
#include "stationserver.h"
#include "stringstreams.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// Two inputs and 50 records, 40 of them already fetched.
template <class Model> void StockSessionStation(Model& m)
{
    m.inputs = {{"Temp", "C", 12.5f}, {"Rad", "W/m2", std::nullopt}};
    AddGeneratedRecords(&m, 50, 600, {2024, 3, 1, 0, 0, 0});
    m.cursor = 40;
}

// Connects, sets and reads the clock, fetches the new records, sends the program image and
// fetches it back.
inline void OpenSession(DataloggerInterface& d, const std::string& image)
{
    ASSERT_EQ(0, d.Connect());
    int day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    EXPECT_TRUE(d.SetDateTime(28, 2, 2025, 23, 0, 0));
    EXPECT_TRUE(d.GetDateTime(&day, &month, &year, &hour, &minute, &second));
    EXPECT_EQ(2025, year);
    EXPECT_EQ(23, hour);

    StringOutStream fresh;
    EXPECT_TRUE(d.RetrieveData(&fresh, false, 1));
    EXPECT_EQ(10, std::count(fresh.text.begin(), fresh.text.end(), '\n') - 1);

    StringInStream in(image);
    int status = -1;
    EXPECT_TRUE(d.SendProgram(&in, &status));
    EXPECT_EQ(0, status);
    StringOutStream back;
    EXPECT_TRUE(d.RetrieveProgram(&back, &status));
    EXPECT_EQ(0, status);
    EXPECT_EQ(image, back.text);
}

// A terminal command, then the goodbye: "EXIT" is the last line the station hears.
inline void CloseSession(DataloggerInterface& d, StationServer& server)
{
    StringOutStream terminal;
    EXPECT_TRUE(d.ExecuteCommand("NINPUTS", &terminal));
    EXPECT_EQ("NINPUTS2\r\n*", terminal.text);
    EXPECT_EQ(1, d.Disconnect());
    std::vector<std::string> lines = server.With([](SimStation& s) { return s.GetTranscript().Commands(); });
    EXPECT_EQ("EXIT", lines.back());
}

#endif
