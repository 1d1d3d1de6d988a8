// The Orvane driver against a simulated Orvane station on virtual time: connecting, the two
// modes, and the normal-mode commands.
#include "drivers/dataloggerlines.h"
#include "orvanerig.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

// Connecting from either prompt must send ECHO OFF and VERBOSE OFF first, and add an EXIT only
// when the station starts at the '#' prompt. In both cases the station must end at '*' with echo
// and verbose off.
TEST(OrvaneConnect, FromEitherModeEndsInNormalModeWithEchoAndVerboseOff)
{
    for (char mode : {'*', '#'}) {
        OrvaneRig rig;
        rig.Model().mode = mode;
        EXPECT_EQ(0, rig.driver->Connect()) << mode;
        Lines expected = {"ECHO OFF", "VERBOSE OFF"};
        if (mode == '#')
            expected.push_back("EXIT");
        EXPECT_EQ(expected, rig.station.GetTranscript().Commands()) << mode;
        EXPECT_EQ('*', rig.Model().mode);
        EXPECT_FALSE(rig.Model().echo);
        EXPECT_FALSE(rig.Model().verbose);
    }
}

// Each case makes the station fail in its own way. Connect must then return 1 within the case's
// virtual-time limit and close the port exactly once. An empty bytesSent skips the transcript
// check.
TEST(OrvaneConnect, FailsAndClosesThePortWhenTheStationDoesNotPlay)
{
    struct Case
    {
        const char* name;
        std::function<void(OrvaneRig&)> setup;
        std::string bytesSent; // empty: not checked
        SimTime limit;
    } cases[] = {
        {"no answer to VERBOSE OFF", [](OrvaneRig& r) { r.Faults().replies["VERBOSE"] = std::nullopt; }, "",
         SimMs(3 * ATTEMPT_MS + 500)},
        // As long as seven bursts wait: one CR, overdue after an attempt, then bursts 1.5 s apart.
        {"silent", [](OrvaneRig& r) { r.Faults().silent = true; }, std::string(1 + 5 * 3, '\r'), SimMs(10600)},
    };
    // For the silent case, the expected transcript is 1 + 5 * 3 = 16 carriage returns and no
    // command text at all.
    for (const Case& c : cases) {
        OrvaneRig rig;
        c.setup(rig);
        EXPECT_EQ(1, rig.driver->Connect()) << c.name;
        EXPECT_LE(rig.port.Now(), c.limit) << c.name;
        EXPECT_EQ(1, rig.port.Closes()) << c.name;
        EXPECT_FALSE(rig.port.IsOpen()) << c.name;
        if (!c.bytesSent.empty()) {
            EXPECT_EQ(c.bytesSent, rig.station.GetTranscript().bytes) << c.name;
        }
    }
}

// The first half fires an abort after one byte has been read during Connect; the port must see
// that abort and be closed once. The second half aborts an idle, connected driver: the abort
// reaches the port at once, fails the next command, and lasts until ClearAbort.
TEST(OrvaneConnect, AnAbortReachesThePortAndOneBetweenOperationsStandsUntilCleared)
{
    OrvaneRig rig;
    rig.port.AfterBytesRead(1, [&rig] { rig.driver->Abort(); });
    EXPECT_EQ(1, rig.driver->Connect());
    EXPECT_EQ(1, rig.port.Aborts());
    EXPECT_EQ(1, rig.port.Closes());

    OrvaneRig idle;
    ASSERT_TRUE(idle.Connect());
    idle.driver->Abort();
    EXPECT_EQ(1, idle.port.Aborts());
    int count = 0;
    EXPECT_FALSE(idle.driver->GetNumInputs(&count));
    idle.driver->ClearAbort(); // as the manager does for the next request
    EXPECT_TRUE(idle.driver->GetNumInputs(&count));
    // The rig's station has three inputs, so a command that succeeds after ClearAbort reads 3.
    EXPECT_EQ(3, count);
}

// When the port fails to open, no byte reaches the station and Closes stays 0, since nothing was
// opened.
TEST(OrvaneConnect, APortThatDoesNotOpenSendsNothing)
{
    OrvaneRig rig;
    rig.port.SetOpenResult(-1);
    EXPECT_EQ(1, rig.driver->Connect());
    EXPECT_EQ("", rig.station.GetTranscript().bytes);
    EXPECT_EQ(0, rig.port.Closes());
}

// GetNodeList and DisconnectAll share one CONFIG switch, so CONFIG is sent only once. GetNumInputs
// then sends EXIT to get back to the normal prompt before NINPUTS.
TEST(OrvaneModes, EachCommandSwitchesToItsModeFirst)
{
    OrvaneRig rig;
    ASSERT_TRUE(rig.Connect());
    std::vector<int> nodes;
    int count = 0;
    EXPECT_TRUE(rig.driver->GetNodeList(&nodes));
    EXPECT_TRUE(rig.driver->DisconnectAll());
    EXPECT_TRUE(rig.driver->GetNumInputs(&count));
    EXPECT_EQ((Lines{"CONFIG", "NODELIST", "DISCONNECT ALL", "EXIT", "NINPUTS"}), rig.Lines());
    EXPECT_EQ((std::vector<int>{1, 5}), nodes);
}

// The station is put back at '#' with echo on, as after a restart. The first command gets by with
// an EXIT alone. After a command fails on a silent line, the next command resends ECHO OFF and
// VERBOSE OFF before its own line.
TEST(OrvaneModes, APromptLostBetweenOperationsIsFoundAgain)
{
    OrvaneRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.Model().mode = '#';
    rig.Model().echo = true; // the station restarted
    int count = 0;
    EXPECT_TRUE(rig.driver->GetNumInputs(&count));
    EXPECT_EQ((Lines{"EXIT", "NINPUTS"}), rig.Lines());
    rig.Faults().silent = true;
    EXPECT_FALSE(rig.driver->GetNumInputs(&count));
    rig.Faults().silent = false;
    // Mark restarts the list that Lines returns, so only what follows is compared.
    rig.Mark();
    EXPECT_TRUE(rig.driver->GetNumInputs(&count));
    EXPECT_EQ((Lines{"ECHO OFF", "VERBOSE OFF", "NINPUTS"}), rig.Lines());
}

// GetNodeList leaves the station in config mode, so Disconnect needs two EXITs: one to get back to
// the normal prompt and one to end the session.
TEST(OrvaneDisconnect, LeavesWithExitFromEitherModeAndClosesThePort)
{
    OrvaneRig rig;
    ASSERT_TRUE(rig.Connect());
    std::vector<int> nodes;
    ASSERT_TRUE(rig.driver->GetNodeList(&nodes));
    rig.Mark();
    EXPECT_EQ(1, rig.driver->Disconnect());
    EXPECT_EQ((Lines{"EXIT", "EXIT"}), rig.Lines());
    EXPECT_EQ(1, rig.port.Closes());
}

// This renders each value followed by ';', with NO_INPUT_VALUE shown as "none". For example,
// {21.5, NO_INPUT_VALUE} becomes "21.500000;none;".
std::string Show(const std::vector<float>& v)
{
    std::ostringstream out;
    for (float f : v)
        out << (f == NO_INPUT_VALUE ? std::string("none") : std::to_string(f)) << ";";
    return out.str();
}

std::string Show(const std::vector<std::string>& v)
{
    std::string out;
    for (const std::string& s : v)
        out += s + ";";
    return out;
}

// Each case gives its station reply overrides, an operation that writes its result into got, the
// lines it must send, its return value and the text expected in got. Outputs are preset to
// sentinels so that a failure that leaves them untouched shows in that text.
TEST(OrvaneNormalMode, CommandsAndTheirReplies)
{
    // The value starts at -1, so both "no value" and "not answered" read "-1.000000", while the
    // return value tells the two apart.
    auto value = [](int input) {
        return [input](DataloggerOrvane& d, std::string* got) {
            float v = -1;
            bool ok = d.GetInputValue(input, &v);
            *got = std::to_string(v);
            return ok;
        };
    };
    // The vector starts as {-1}. A failure keeps it ("-1.000000;"), while a success replaces it
    // entirely, turning '-' and unreadable lines into "none".
    auto values = [](DataloggerOrvane& d, std::string* got) {
        std::vector<float> v = {-1};
        bool ok = d.GetInputValues(&v);
        *got = Show(v);
        return ok;
    };
    auto names = [](DataloggerOrvane& d, std::string* got) {
        std::vector<std::string> v = {"old"};
        bool ok = d.GetInputNames(&v);
        *got = Show(v);
        return ok;
    };
    auto units = [](DataloggerOrvane& d, std::string* got) {
        std::vector<std::string> v;
        bool ok = d.GetInputUnits(&v);
        *got = Show(v);
        return ok;
    };
    // As the cases show, the station's default reply maps to 1, "0" to 2, "2" to 3, and any other
    // reply such as "7" to 0.
    auto status = [](DataloggerOrvane& d, std::string* got) {
        int s = -1;
        bool ok = d.GetProgramStatus(&s);
        *got = std::to_string(s);
        return ok;
    };
    // DATE and TIME are parsed separately, so one can fail while the other's fields are still
    // filled in. When DATE goes unanswered, the seconds read 3 * ATTEMPT_MS / 1000, because the
    // virtual clock ran on through the three attempts.
    auto date = [](DataloggerOrvane& d, std::string* got) {
        int v[6] = {-1, -1, -1, -1, -1, -1};
        bool ok = d.GetDateTime(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        for (int x : v)
            *got += std::to_string(x) + " ";
        return ok;
    };
    // Each call is placed before "&& ok", so a failure earlier in the chain never skips a later
    // call. All three lines are therefore always sent.
    auto cursors = [](DataloggerOrvane& d, std::string* got) {
        unsigned retc = 99, storc = 99;
        bool ok = d.SetNewDataCursor(1);
        ok = d.GetNewDataCursor(&retc) && ok;
        ok = d.GetStoreCursor(&storc) && ok;
        *got = std::to_string(retc) + " " + std::to_string(storc);
        return ok;
    };
    // This wraps a per-input text getter (name or unit): got is preset to "old" and input 2 is
    // asked for.
    auto text = [](bool (DataloggerOrvane::*op)(int, std::string*)) {
        return [op](DataloggerOrvane& d, std::string* got) {
            *got = "old";
            return (d.*op)(2, got);
        };
    };
    // A nullopt reply override makes the station stay silent to that command.
    const std::nullopt_t mute = std::nullopt;
    const CommandCase cases[] = {
        {"one value", {}, value(1), {"INPUTVAL 1"}, true, "21.500000"},
        {"no value", {}, value(3), {"INPUTVAL 3"}, true, "-1.000000"},
        {"value not answered", {{"INPUTVAL", mute}}, value(1), {"INPUTVAL 1"}, false, "-1.000000"},
        {"values", {}, values, {"INPUTVAL"}, true, "21.500000;60.000000;none;"},
        {"values: - and unreadable", {{"INPUTVAL", "1.5\r\n-\r\n2\r\nx"}}, values, {"INPUTVAL"}, true,
         "1.500000;none;2.000000;none;"},
        {"values not answered", {{"INPUTVAL", mute}}, values, {"INPUTVAL"}, false, "-1.000000;"},
        {"names", {}, names, {"INPUTNAME"}, true, "Temp;Hum;Rad;"},
        {"names not answered", {{"INPUTNAME", mute}}, names, {"INPUTNAME"}, false, "old;"},
        {"units", {}, units, {"INPUTUNIT"}, true, "C;%;W/m2;"},
        {"name", {}, text(&DataloggerOrvane::GetInputName), {"INPUTNAME 2"}, true, "Hum"},
        {"unit", {}, text(&DataloggerOrvane::GetInputUnit), {"INPUTUNIT 2"}, true, "%"},
        {"program running", {}, status, {"PROGSTAT"}, true, "1"},
        {"program state 0", {{"PROGSTAT", "0"}}, status, {"PROGSTAT"}, true, "2"},
        {"program state 2", {{"PROGSTAT", "2"}}, status, {"PROGSTAT"}, true, "3"},
        {"program state 7", {{"PROGSTAT", "7"}}, status, {"PROGSTAT"}, true, "0"},
        {"clock", {}, date, {"DATE", "TIME"}, true, "5 3 2024 9 5 0 "},
        {"year 99", {{"DATE", "01/02/99"}}, date, {"DATE", "TIME"}, true, "1 2 2099 9 5 0 "},
        {"year 00", {{"DATE", "01/02/00"}}, date, {"DATE", "TIME"}, true, "1 2 2100 9 5 0 "},
        {"year 2005", {{"DATE", "01/02/2005"}}, date, {"DATE", "TIME"}, true, "1 1 2001 9 5 0 "},
        {"date not answered: time still asked", {{"DATE", mute}}, date, {"DATE", "TIME"}, false,
         "-1 -1 -1 9 5 " + std::to_string(3 * ATTEMPT_MS / 1000) + " "}, // three attempts later
        {"day out of range", {{"DATE", "32/01/24"}}, date, {"DATE", "TIME"}, false, "-1 -1 -1 9 5 0 "},
        {"month out of range", {{"DATE", "01/13/24"}}, date, {"DATE", "TIME"}, false, "-1 -1 -1 9 5 0 "},
        {"hour out of range", {{"TIME", "24:00:00"}}, date, {"DATE", "TIME"}, false, "5 3 2024 -1 -1 -1 "},
        {"second out of range", {{"TIME", "10:00:60"}}, date, {"DATE", "TIME"}, false, "5 3 2024 -1 -1 -1 "},
        {"unreadable time reads as 0", {{"TIME", "ab:cd"}}, date, {"DATE", "TIME"}, true, "5 3 2024 0 0 0 "},
        {"no 30 February", {{"DATE", "30/02/24"}}, date, {"DATE", "TIME"}, false, "-1 -1 -1 9 5 0 "},
        {"cursors", {}, cursors, {"RETC 1", "RETC", "STORC"}, true, "1 3"},
        {"reset", {}, [](DataloggerOrvane& d, std::string*) { return d.Reset(); }, {"RESET"}, true, ""},
        {"erase", {}, [](DataloggerOrvane& d, std::string*) { return d.Erase(); }, {"ERASE"}, true, ""},
        // A command the station answers with its refusal has not been carried out.
        {"reset refused", {{"RESET", "ERROR"}}, [](DataloggerOrvane& d, std::string*) { return d.Reset(); },
         {"RESET"}, false, ""},
        {"erase refused", {{"ERASE", "ERROR"}}, [](DataloggerOrvane& d, std::string*) { return d.Erase(); },
         {"ERASE"}, false, ""},
        {"cursor past the records", {}, [](DataloggerOrvane& d, std::string*) { return d.SetNewDataCursor(4); },
         {"RETC 4"}, false, ""},
        {"clock refused", {{"TIME", "ERROR"}},
         [](DataloggerOrvane& d, std::string*) { return d.SetDateTime(5, 3, 2024, 9, 5, 0); },
         {"DATE 5/3/2024", "TIME 9:5:0"}, false, ""},
    };
    for (const CommandCase& c : cases)
        RunCommandCase(c);
}

// Fields go out unpadded, as in "5/3/2024". When DATE is left unanswered, TIME is still sent and
// the station's clock takes hour 23, yet the call as a whole fails.
TEST(OrvaneNormalMode, SettingTheClockSendsPlainNumbersAndSetsTheStation)
{
    OrvaneRig rig;
    ASSERT_TRUE(rig.Connect());
    EXPECT_TRUE(rig.driver->SetDateTime(5, 3, 2024, 9, 5, 0));
    EXPECT_EQ((Lines{"DATE 5/3/2024", "TIME 9:5:0"}), rig.Lines());
    rig.Faults().replies["DATE"] = std::nullopt;
    rig.Mark();
    EXPECT_FALSE(rig.driver->SetDateTime(31, 12, 2030, 23, 59, 58));
    EXPECT_EQ((Lines{"DATE 31/12/2030", "TIME 23:59:58"}), rig.Lines());
    EXPECT_EQ(23, rig.Model().clock.Get(rig.port.Now()).hour);
}

// With no prompt, the driver sends no line and leaves count at its preset 7.
TEST(OrvaneNormalMode, NothingIsSentWithoutThePrompt)
{
    OrvaneRig rig;
    ASSERT_TRUE(rig.Connect());
    rig.Faults().silent = true;
    int count = 7;
    EXPECT_FALSE(rig.driver->GetNumInputs(&count));
    EXPECT_EQ(7, count);
    EXPECT_EQ(Lines{}, rig.Lines());
}

} // namespace
