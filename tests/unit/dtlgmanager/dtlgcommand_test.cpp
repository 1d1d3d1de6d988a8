/*
 * Checks that each OrvaneManager request, run by the worker against a FakeOrvane, makes the
 * expected driver calls and answers with the expected event text, both when the driver succeeds
 * and when the row's operation is made to fail. Run gives every row a fresh driver, sink, handover
 * and manager, connects, takes CONNECTED as the first text and the request's answer as the second,
 * and drops the Connect entry from the driver's call log. The Orvane rows are also sent to a
 * manager over a plain FakeDatalogger, where each must answer ERROR without reaching it. Further
 * tests pin how clock readings are validated, how clock fields are handed over across summer time,
 * an empty input list and the neutral values of missing command parameters.
 */
#include "dtlgmanager/dtlgmanager.h"
#include "fakedatalogger.h"
#include "localzone.h"
#include "responsesink.h"
#include "stringstreams.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// What a request may hand over to the worker.
struct Handover
{
    // Output stream for the transfers and reports; its releases are counted when the Orvane
    // requests run over another driver.
    FakeFile out;
    // Source for SendProgram; the expected call "SendProgram(PRG)" shows that the fake logs the
    // stream's text.
    StringInStream in{"PRG"};
    CalibrationData table;
};

// request returns whether the manager accepted the request, not whether the driver succeeded; the
// answer is checked separately.
struct Row
{
    std::function<bool(OrvaneManager&, Handover&)> request;
    // The driver calls it makes, "; "-separated.
    std::string calls;
    // Its answer when the driver succeeds.
    std::string answer;
    // The operation made to fail; empty when the answer does not depend on the driver.
    std::string failing;
};

class CommandMapping : public ::testing::Test
{
protected:
    void SetUp() override { InitConsoleToolkit(); }

    // Runs one request on a fresh connection; returns its answer and the driver calls it made.
    std::string Run(const Row& row, const std::function<void(FakeOrvane&)>& setup, std::string* calls)
    {
        // Every run starts with a new driver and manager, so neither calls nor failures carry over
        // from one row to the next.
        FakeOrvane driver;
        setup(driver);
        RecordingSink sink;
        Handover handover;
        OrvaneManager manager(&sink, &driver);
        // Waiting for CONNECTED first makes the request's answer the second text, which is the one
        // read at the end.
        EXPECT_TRUE(manager.Connect());
        EXPECT_TRUE(sink.WaitFor(1));
        EXPECT_TRUE(row.request(manager, handover));
        // Returning a marker keeps the mismatch readable in EXPECT_EQ and avoids indexing Texts()
        // past its end when no answer came.
        if (!sink.WaitFor(2))
            return "no answer";
        // Entry 0 is the Connect() call made above, so the loop starts at 1; DebugReport's seven
        // calls come out as "GetNodeList(); GetNodeInfo(5); …; DebugReset()".
        calls->clear();
        const std::vector<std::string> all = driver.Calls();
        for (size_t i = 1; i < all.size(); ++i)
            *calls += (calls->empty() ? "" : "; ") + all[i];
        return sink.Texts()[1];
    }
};

// Used with a setup that loads the fake's clock; calls and answer are left empty because that test
// compares only the answer.
const Row kReadClock{[](OrvaneManager& m, Handover&) { return m.GetDateTime(); }, "GetDateTime()", "", ""};

const std::vector<Row>& GenericRows()
{
    // The expected call "SetDateTime(1,1,2025,13,5,9)" shows that the fields reach the driver day
    // first, as in this wall clock.
    const wxDateTime when = WallClockToDateTime({1, 1, 2025, 13, 5, 9});
    // Built on the first call only; the answer texts are event names followed by the values as
    // RecordingSink renders them, for example a float of 2^31 shown as 2.14748e+09.
    static const std::vector<Row> rows = {
        {[](OrvaneManager& m, Handover&) { return m.Disconnect(); }, "Disconnect()", "DISCONNECTED", ""},
        {[](OrvaneManager& m, Handover&) { return m.GetInputValue(3); }, "GetInputValue(3)", "INPUT_VALUE 21.5",
         "GetInputValue"},
        {[](OrvaneManager& m, Handover&) { return m.GetInputName(2); }, "GetInputName(2)",
         "INPUT_NAME string:Temp\u00B0", "GetInputName"},
        {[](OrvaneManager& m, Handover&) { return m.GetInputUnit(2); }, "GetInputUnit(2)",
         "INPUT_UNIT string:\u00B0" "C", "GetInputUnit"},
        {[](OrvaneManager& m, Handover&) { return m.GetNumInputs(); }, "GetNumInputs()", "NUM_INPUTS long:3",
         "GetNumInputs"},
        {[](OrvaneManager& m, Handover&) { return m.GetInputValues(); }, "GetInputValues()",
         "INPUT_VALUES 1.5 -2.25 2.14748e+09", "GetInputValues"},
        {[](OrvaneManager& m, Handover&) { return m.GetInputNames(); }, "GetInputNames()", "INPUT_NAMES [T|HR]",
         "GetInputNames"},
        {[](OrvaneManager& m, Handover&) { return m.GetInputUnits(); }, "GetInputUnits()",
         "INPUT_UNITS [\u00B0" "C|%]", "GetInputUnits"},
        {[](OrvaneManager& m, Handover&) { return m.GetProgramStatus(); }, "GetProgramStatus()",
         "PROGRAM_STATUS long:2", "GetProgramStatus"},
        {[](OrvaneManager& m, Handover&) { return m.GetDateTime(); }, "GetDateTime()",
         "DATE_TIME 29/02/2024 23:59:58", "GetDateTime"},
        {[when](OrvaneManager& m, Handover&) { return m.SetDateTime(when); }, "SetDateTime(1,1,2025,13,5,9)",
         "DONE", "SetDateTime"},
        {[](OrvaneManager& m, Handover& h) { return m.RetrieveData(&h.out, true); }, "RetrieveData(1,1)",
         "DATA_RETRIEVED", "RetrieveData"},
        {[](OrvaneManager& m, Handover&) { return m.Reset(); }, "Reset()", "DONE", "Reset"},
        {[](OrvaneManager& m, Handover&) { return m.SetNewDataCursor(77); }, "SetNewDataCursor(77)", "DONE",
         "SetNewDataCursor"},
        {[](OrvaneManager& m, Handover&) { return m.GetNewDataCursor(); }, "GetNewDataCursor()",
         "CURSOR long:1234", "GetNewDataCursor"},
        {[](OrvaneManager& m, Handover& h) { return m.SendProgram(&h.in); }, "SendProgram(PRG)",
         "PROGRAM_SENT long:0", "SendProgram"},
        {[](OrvaneManager& m, Handover& h) { return m.RetrieveProgram(&h.out); }, "RetrieveProgram()",
         "PROGRAM_RETRIEVED long:0", "RetrieveProgram"},
        {[](OrvaneManager& m, Handover&) { return m.Erase(); }, "Erase()", "DONE", "Erase"},
        {[](OrvaneManager& m, Handover&) { return m.GetStoreCursor(); }, "GetStoreCursor()", "CURSOR long:5678",
         "GetStoreCursor"},
        // The terminal's command is completed even when the driver fails.
        {[](OrvaneManager& m, Handover& h) { return m.ExecuteCommand(wxString(L"DATE \u00F1"), &h.out); },
         "ExecuteCommand(DATE \xF1)", "COMMAND_EXECUTED", ""},
        {[](OrvaneManager& m, Handover&) { return m.Queue(new DataloggerCommand(&m, nullptr, 20)); }, "",
         "ERROR", ""},
    };
    return rows;
}

const std::vector<Row>& OrvaneRows()
{
    // The last row queues a raw command with code 13, and the generic list's last row does the
    // same with code 20; both expect ERROR and no driver call after Connect.
    static const std::vector<Row> rows = {
        {[](OrvaneManager& m, Handover&) { return m.FindSensors(); }, "FindSensors()", "SENSORS_FOUND long:7",
         "FindSensors"},
        {[](OrvaneManager& m, Handover&) { return m.GetNodeList(); }, "GetNodeList()",
         "NODE_LIST long:5 long:9 long:12", "GetNodeList"},
        {[](OrvaneManager& m, Handover&) { return m.GetChannelInfo(5, 1); }, "GetChannelInfo(5,1)",
         "CHANNEL_INFO {Temp,Aire \xB0" "C,40,1,4,42,65535}", "GetChannelInfo"},
        {[](OrvaneManager& m, Handover&) { return m.GetNodeInfo(9); }, "GetNodeInfo(9)",
         "NODE_INFO {9,109,2,4,5,Sur}", "GetNodeInfo"},
        {[](OrvaneManager& m, Handover&) { return m.ConnectChannel(5, 1, 4); }, "ConnectChannel(5,1,4)", "DONE",
         "ConnectChannel"},
        {[](OrvaneManager& m, Handover&) { return m.DisconnectChannel(5, 1); }, "DisconnectChannel(5,1)", "DONE",
         "DisconnectChannel"},
        {[](OrvaneManager& m, Handover& h) { return m.RetrieveNetwork(&h.out); }, "RetrieveNetwork()", "DONE",
         "RetrieveNetwork"},
        {[](OrvaneManager& m, Handover& h) { return m.RetrieveDescriptors(&h.out); }, "RetrieveDescriptors()",
         "DONE", "RetrieveDescriptors"},
        {[](OrvaneManager& m, Handover&) { return m.DisconnectAll(); }, "DisconnectAll()", "DONE",
         "DisconnectAll"},
        {[](OrvaneManager& m, Handover&) { return m.GetCalibration(5, 2); }, "GetCalibration(5,2)",
         "CHANNEL_CALIBRATION {0:0,0.5:10,1:20,1.5:30,2:40,2.5:50,5}", "GetCalibration"},
        {[](OrvaneManager& m, Handover& h) { return m.SetCalibration(5, 2, &h.table); }, "SetCalibration(5,2)",
         "DONE", "SetCalibration"},
        {[](OrvaneManager& m, Handover& h) { return m.DebugReport(&h.out); },
         "GetNodeList(); GetNodeInfo(5); GetNodeInfo(9); GetNodeInfo(12); GetDebugInfo(); GetLog(); DebugReset()",
         "DONE", "GetDebugInfo"},
        {[](OrvaneManager& m, Handover& h) { return m.MemDump(&h.out); }, "MemDump(1)", "MEM_DUMP_DONE",
         "MemDump"},
        {[](OrvaneManager& m, Handover&) { return m.Queue(new OrvaneCommand(&m, nullptr, 13)); }, "", "ERROR",
         ""},
    };
    return rows;
}

// Copies the generic rows and appends the Orvane ones, so every test that walks all rows covers
// both lists.
std::vector<Row> AllRows()
{
    std::vector<Row> all = GenericRows();
    all.insert(all.end(), OrvaneRows().begin(), OrvaneRows().end());
    return all;
}

TEST_F(CommandMapping, EachCodeRunsItsOperationAndAnswersWithItsEvent)
{
    for (const Row& row : AllRows()) {
        std::string calls;
        // row.calls is streamed on failure only to show which row broke.
        EXPECT_EQ(Run(row, [](FakeOrvane&) {}, &calls), row.answer) << row.calls;
        EXPECT_EQ(calls, row.calls);
    }
}

// Only a program send says more: why the station refused it (here: no answer).
TEST_F(CommandMapping, ADriverFailureAnswersErrorWithoutValuesButASendsStatus)
{
    for (const Row& row : AllRows()) {
        std::string calls;
        const std::string failing = row.failing;
        // failing is copied because the setup lambda captures it by reference.
        const std::string answer = Run(row, [&](FakeOrvane& d) { d.Fail(failing); }, &calls);
        // A failed program send is the only case whose error carries a value; every other failure
        // is a bare ERROR.
        const std::string error = failing == "SendProgram" ? "ERROR long:5" : "ERROR";
        // Rows with no failing operation must give their normal answer even under this setup.
        EXPECT_EQ(answer, failing.empty() ? row.answer : error) << row.calls;
    }
}

TEST_F(CommandMapping, OrvaneRequestsOnAnotherDriverAnswerError)
{
    // A FakeDatalogger has none of the Orvane operations, so each Orvane request must be refused
    // at run time by the worker, not at queue time.
    FakeDatalogger driver;
    RecordingSink sink;
    Handover handover;
    OrvaneManager manager(&sink, &driver);
    ASSERT_TRUE(manager.Connect());
    size_t requests = 0;
    for (const Row& row : OrvaneRows()) {
        // Each request is still accepted by the queue; the answer is awaited before the next one,
        // so the queue never fills.
        ASSERT_TRUE(row.request(manager, handover));
        // The count is CONNECTED plus every answer so far: 2 after the first request, 15 after the
        // fourteenth.
        ASSERT_TRUE(sink.WaitFor(1 + ++requests));
        EXPECT_EQ(sink.Texts().back(), "ERROR") << row.calls;
    }
    // None of the fourteen requests reached the driver; its only call is the Connect.
    EXPECT_EQ(driver.Calls(), std::vector<std::string>{"Connect()"});
    EXPECT_EQ(handover.out.releases, 1); // the debug report's stream
}

TEST_F(CommandMapping, AClockReadingThatIsNoDateAnswersError)
{
    // Fixes the local time zone for this test so that the summer-time cases fall on the PC's
    // skipped and repeated hours.
    LocalZone zone(kCentralEurope);
    // Clock fields are day, month, year, hour, minute, second; valid ones come back as "DATE_TIME
    // dd/mm/yyyy hh:mm:ss" and any out of range gives ERROR, for example 29/02/2023, as 2023 is no
    // leap year.
    const struct { int clock[6]; const char* answer; } cases[] = {
        {{29, 2, 2024, 0, 0, 0}, "DATE_TIME 29/02/2024 00:00:00"},
        {{31, 12, 1999, 23, 59, 59}, "DATE_TIME 31/12/1999 23:59:59"},
        {{29, 2, 2023, 12, 0, 0}, "ERROR"},
        {{31, 2, 2024, 12, 0, 0}, "ERROR"},
        {{31, 4, 2024, 12, 0, 0}, "ERROR"},
        {{0, 1, 2024, 12, 0, 0}, "ERROR"},
        {{1, 13, 2024, 12, 0, 0}, "ERROR"},
        {{1, 0, 2024, 12, 0, 0}, "ERROR"},
        {{1, 1, 2024, 24, 0, 0}, "ERROR"},
        {{1, 1, 2024, 12, 60, 0}, "ERROR"},
        {{1, 1, 2024, 12, 0, -1}, "ERROR"},
        // The station keeps no summer time: the hour the PC skips and the one it repeats are
        // the station's readings as they came.
        {{31, 3, 2024, 2, 30, 0}, "DATE_TIME 31/03/2024 02:30:00"},
        {{31, 3, 2024, 3, 0, 0}, "DATE_TIME 31/03/2024 03:00:00"},
        {{27, 10, 2024, 2, 30, 0}, "DATE_TIME 27/10/2024 02:30:00"},
    };
    for (const auto& c : cases) {
        std::string calls;
        // Loads the six fields into the fake's clock before the manager connects, so the
        // GetDateTime reads them.
        auto setup = [&](FakeOrvane& d) { std::copy(c.clock, c.clock + 6, d.clock); };
        EXPECT_EQ(Run(kReadClock, setup, &calls), c.answer) << c.clock[0] << "/" << c.clock[1] << "/" << c.clock[2];
    }
}

// Each wall clock, including the hour skipped and the hour repeated in spring and autumn, must
// reach the driver unchanged.
TEST_F(CommandMapping, SettingTheClockHandsTheDriverTheFieldsAsTheyAreInAnyZone)
{
    LocalZone zone(kCentralEurope);
    const WallClock cases[] = {
        {31, 3, 2024, 2, 30, 0},   // skipped by the PC
        {27, 10, 2024, 2, 30, 0},  // repeated by the PC
        {31, 12, 2024, 23, 59, 59},
        {1, 1, 2025, 0, 0, 0},
    };
    for (const WallClock& c : cases) {
        const wxDateTime when = WallClockToDateTime(c);
        // calls and answer stay empty because this test builds the expected call text itself.
        Row set{[when](OrvaneManager& m, Handover&) { return m.SetDateTime(when); }, "", "", ""};
        std::string calls;
        EXPECT_EQ(Run(set, [](FakeOrvane&) {}, &calls), "DONE");
        char expected[64];
        // The expected text lists the fields in the same day-first order as the driver call log;
        // 64 bytes is enough for six numbers.
        std::snprintf(expected, sizeof expected, "SetDateTime(%d,%d,%d,%d,%d,%d)", c.day, c.month, c.year, c.hour,
                      c.minute, c.second);
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(CommandMapping, SettingAnInvalidDateAnswersErrorWithoutTouchingTheClock)
{
    // An invalid date must be rejected before the driver: the empty call list means no call
    // followed the Connect.
    Row set{[](OrvaneManager& m, Handover&) { return m.SetDateTime(wxInvalidDateTime); }, "", "ERROR", ""};
    std::string calls;
    EXPECT_EQ(Run(set, [](FakeOrvane&) {}, &calls), "ERROR");
    EXPECT_EQ(calls, "");
}

TEST_F(CommandMapping, NoInputsAnswersInputValuesWithNoValues)
{
    Row values{[](OrvaneManager& m, Handover&) { return m.GetInputValues(); }, "", "", ""};
    std::string calls;
    // With no inputs the answer is the bare event name, with no values and no trailing space.
    EXPECT_EQ(Run(values, [](FakeOrvane& d) { d.inputValues.clear(); }, &calls), "INPUT_VALUES");
}

TEST(CommandParams, AMissingParameterGivesANeutralValue)
{
    // This test has no fixture, so it initializes the toolkit itself; the manager gets no sink
    // because the command is never queued.
    InitConsoleToolkit();
    FakeDatalogger driver;
    DataloggerManager manager(nullptr, &driver);
    DataloggerCommand cmd(&manager, nullptr, CMD_GET_INPUT_VALUE);
    cmd.AddParam(wxVariant(7L));
    EXPECT_EQ(cmd.GetLong(0), 7);
    // Index 1 is past the single parameter and -1 is before it; both must give zero, empty,
    // invalid or null rather than fail.
    for (int i : {1, -1}) {
        EXPECT_EQ(cmd.GetLong(i), 0);
        EXPECT_EQ(cmd.GetInt(i), 0);
        EXPECT_EQ(cmd.GetString(i), "");
        EXPECT_FALSE(cmd.GetDateTime(i).IsValid());
        EXPECT_FALSE(cmd.GetBool(i));
        EXPECT_EQ(cmd.GetVoidPtr(i), nullptr);
    }
}

} // namespace
