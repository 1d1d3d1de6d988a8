/*
 * Checks the manager's debug report and its calibration upload against a fake driver that records
 * each call, a sink that collects the text answers, and a fake file that keeps what was written
 * and how often it was released. A report connects, lists each node, appends the debug info and
 * the log, resets debug, and disconnects. Every accepted report must release the caller's stream
 * exactly once, whatever step fails. A refused report must leave the stream unreleased and
 * unwritten. Tests that destroy the manager early use the fixture's pointer to do it, then check
 * the stream afterwards.
 */
#include "dtlgmanager/dtlgmanager.h"
#include "fakedatalogger.h"
#include "responsesink.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <locale>

namespace {

using Texts = std::vector<std::string>;

// Runs one debug report into out on a fresh connection to driver; returns its answer.
std::string Report(FakeOrvane& driver, FakeFile* out)
{
    // The sink gets two answers, one for Connect and one for the report, so Texts()[1] is the
    // report's own answer.
    RecordingSink sink;
    OrvaneManager manager(&sink, &driver);
    EXPECT_TRUE(manager.Connect());
    EXPECT_TRUE(manager.DebugReport(out));
    return sink.WaitFor(2) ? sink.Texts()[1] : "no answer";
}

class OrvaneManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before the manager is built, so every test starts with the console toolkit ready.
        InitConsoleToolkit();
        manager = std::make_unique<OrvaneManager>(&sink, &driver);
    }

    FakeOrvane driver;
    RecordingSink sink;
    // Declared after driver and sink, so it is destroyed before them while it still points at
    // both; tests that call reset() destroy it earlier.
    std::unique_ptr<OrvaneManager> manager;
};

TEST_F(OrvaneManagerTest, DebugReportNumbersTheNodesByPlaceThenAddsDebugInfoAndLog)
{
    FakeFile out;
    EXPECT_EQ(Report(driver, &out), "DONE");
    // Each node is numbered by its place in the list, not by its id: ids 5, 9 and 12 become Nodo
    // 0, 1 and 2.
    EXPECT_EQ(out.text, "Nodo 0: Norte\nNodo 1: Sur\nNodo 2: Este\nDBGLOG");
    EXPECT_EQ(out.releases, 1);
    const Texts calls{"Connect()",      "GetNodeList()",  "GetNodeInfo(5)", "GetNodeInfo(9)",
                      "GetNodeInfo(12)", "GetDebugInfo()", "GetLog()",       "DebugReset()", "Disconnect()"};
    EXPECT_EQ(driver.Calls(), calls);
}

TEST_F(OrvaneManagerTest, DebugReportStopsAtTheFirstFailingStepAndReleasesItsStreamOnce)
{
    const std::string nodes = "Nodo 0: Norte\nNodo 1: Sur\nNodo 2: Este\n";
    // A failed node list or node read still ends in DONE, with lines left out or names left empty.
    // A failure from the debug info onwards answers ERROR and keeps only what was written before
    // it.
    const struct { const char* failing; const char* answer; std::string text; const char* lastCall; } cases[] = {
        {"GetNodeList", "DONE", "DBGLOG", "DebugReset()"},
        // A node that cannot be read shows no name rather than its neighbour's.
        {"GetNodeInfo", "DONE", "Nodo 0: \nNodo 1: \nNodo 2: \nDBGLOG", "DebugReset()"},
        {"GetDebugInfo", "ERROR", nodes, "GetDebugInfo()"},
        {"GetLog", "ERROR", nodes + "DBG", "GetLog()"},
        {"DebugReset", "ERROR", nodes + "DBGLOG", "DebugReset()"},
    };
    for (const auto& c : cases) {
        FakeOrvane failing;
        failing.Fail(c.failing);
        FakeFile out;
        EXPECT_EQ(Report(failing, &out), c.answer) << c.failing;
        EXPECT_EQ(out.text, c.text) << c.failing;
        EXPECT_EQ(out.releases, 1) << c.failing;
        // The last call is always Disconnect(), so the one before it is the step where the report
        // stopped.
        EXPECT_EQ(failing.Calls().end()[-2], c.lastCall) << c.failing; // before Disconnect()
    }
}

TEST_F(OrvaneManagerTest, DebugReportThatCannotBeWrittenFails)
{
    FakeFile out;
    // "Nodo 0: Norte\n" is 14 bytes and "Nodo 1" fills the other 6, so the second line is cut off
    // and GetNodeInfo(12) is never asked.
    out.room = 20;
    EXPECT_EQ(Report(driver, &out), "ERROR");
    EXPECT_EQ(out.text, "Nodo 0: Norte\nNodo 1");
    EXPECT_EQ(out.releases, 1);
    EXPECT_EQ(driver.Calls().end()[-2], "GetNodeInfo(9)");
}

TEST_F(OrvaneManagerTest, ARefusedDebugReportLeavesTheStreamToTheCaller)
{
    FakeFile out;
    EXPECT_FALSE(manager->DebugReport(&out));
    EXPECT_EQ(out.releases, 0);

    ASSERT_TRUE(manager->Connect());
    // With the driver held inside FindSensors and five DisconnectAll requests accepted behind it,
    // the next DebugReport is refused. After Resume and the manager's destruction, that stream is
    // still neither written nor released.
    driver.HoldIn("FindSensors");
    ASSERT_TRUE(manager->FindSensors());
    ASSERT_TRUE(driver.WaitHeld());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(manager->DisconnectAll());
    EXPECT_FALSE(manager->DebugReport(&out));
    driver.Resume();
    manager.reset();
    EXPECT_EQ(out.releases, 0);
    EXPECT_EQ(out.text, "");
}

TEST_F(OrvaneManagerTest, ADebugReportDroppedByAFailedConnectIsAnsweredAndReleased)
{
    // The connect is set to fail but held in the driver, so a report can be accepted before the
    // failure is known. Both then answer ERROR, and the report's stream is released without being
    // written.
    driver.Fail("Connect");
    driver.HoldIn("Connect");
    FakeFile out;
    ASSERT_TRUE(manager->Connect());
    ASSERT_TRUE(driver.WaitHeld());
    ASSERT_TRUE(manager->DebugReport(&out));
    driver.Resume();
    ASSERT_TRUE(sink.WaitFor(2));
    EXPECT_EQ(sink.Texts(), (Texts{"ERROR", "ERROR"}));
    manager.reset();
    EXPECT_EQ(out.releases, 1);
    EXPECT_EQ(out.text, "");
}

TEST_F(OrvaneManagerTest, SetCalibrationListsAllSixPointsAndSendsTheWholeTable)
{
    // A program-wide decimal comma must not reach the listing.
    struct DecimalComma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    // The previous global locale is kept so that it can be restored at the end; std::locale takes
    // ownership of the new facet.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    CalibrationData table;
    table.m_x[0] = 1.5f;
    table.m_y[0] = 10;
    table.m_x[1] = 1234567;
    table.m_y[1] = -0.25f;
    table.m_numPoints = 1;
    ASSERT_TRUE(manager->Connect());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(manager->SetCalibration(5, 2, &table));
    ASSERT_TRUE(sink.WaitFor(2));
    // All six points are listed, though only one is counted, and each uses a dot. Large values
    // switch to six significant digits with an exponent (1234567 becomes 1.23457e+06). The point
    // count comes last.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "1.5,10\n1.23457e+06,-0.25\n0,0\n0,0\n0,0\n0,0\n1\n");
    EXPECT_EQ(sink.Texts()[1], "DONE");
    EXPECT_EQ(driver.Calls().back(), "SetCalibration(5,2)");
    const CalibrationData& sent = driver.received;
    // The whole six-point arrays reach the driver, not just the counted points.
    EXPECT_TRUE(std::equal(table.m_x, table.m_x + 6, sent.m_x));
    EXPECT_TRUE(std::equal(table.m_y, table.m_y + 6, sent.m_y));
    EXPECT_EQ(sent.m_numPoints, 1);
    manager.reset();
    std::locale::global(saved);
}

} // namespace
