// The Selvio driver's connection and simple commands against a simulated station.
#include "drivers/dataloggerlines.h"
#include "selviorig.h"
#include "stringstreams.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

using Lines = std::vector<std::string>;

// Stray bytes before a prompt are no answer of their own: the prompt after them is found, and
// only one CR goes out.
TEST(SelvioConnect, StrayBytesBeforeThePromptArePassedOver)
{
    // Each count runs on a fresh rig so that no fault or transcript carries over between counts,
    // and 0 serves as the baseline with no stray bytes.
    for (int noise : {0, 1, 3, 20}) {
        SelvioRig rig;
        rig.Faults().noiseBeforePrompt = noise;
        EXPECT_EQ(0, rig.driver->Connect()) << noise << " stray bytes";
        EXPECT_TRUE(rig.port.IsOpen());
        EXPECT_EQ(Lines({"ECHO OFF", "VERBOSE OFF"}), rig.Commands());
        // The first ten bytes must be one CR followed by "ECHO OFF" and its CR. Ten bytes leave no
        // room for a second CR, so the stray bytes did not cause a repeated wake-up.
        EXPECT_EQ("\rECHO OFF\r", rig.station.GetTranscript().bytes.substr(0, 10));
        EXPECT_FALSE(rig.Model().echo);
        EXPECT_FALSE(rig.Model().verbose);
        int count = 0;
        // The first command after connecting must succeed, so nothing left over from the stray
        // bytes is taken as its reply.
        EXPECT_TRUE(rig.driver->GetNumInputs(&count));
    }
}

// The prompt is looked for as long as four prompt checks of three bursts wait for it: one CR,
// overdue after an attempt, then bursts of three 1.5 s apart.
TEST(SelvioConnect, ASilentStationIsGivenFourPromptChecksThenThePortCloses)
{
    SelvioRig rig;
    rig.Faults().silent = true;
    EXPECT_EQ(1, rig.driver->Connect());
    // The expected transcript is one CR followed by ten bursts of three CRs, 31 bytes in all, and
    // nothing else.
    EXPECT_EQ(std::string(1 + 10 * 3, '\r'), rig.station.GetTranscript().bytes);
    // The lower bound is twelve burst waits, which are the four prompt checks of three bursts. The
    // upper bound of 18500 ms is the same limit the slow-link tests give a Selvio connect that
    // never gets in step.
    EXPECT_GE(rig.port.Now(), SimMs(4 * 3 * BURST_WAIT_MS));
    EXPECT_LE(rig.port.Now(), SimMs(18500));
    EXPECT_FALSE(rig.port.IsOpen());
    // The failed connect closes the port exactly once.
    EXPECT_EQ(1, rig.port.Closes());
}

// An open result of -1 makes Connect return 1, where 0 means connected. An Abort then never
// reaches the port, and the station hears nothing.
TEST(SelvioConnect, APortThatDoesNotOpenFailsAndAbortsNoLongerReachIt)
{
    SelvioRig rig;
    rig.port.SetOpenResult(-1);
    EXPECT_EQ(1, rig.driver->Connect());
    rig.driver->Abort();
    EXPECT_EQ(0, rig.port.Aborts());
    EXPECT_EQ("", rig.station.GetTranscript().bytes);
}

TEST(SelvioConnect, AfterConnectingAbortsReachThePortAndDisconnectSaysExit)
{
    // Abort is forwarded to the port once only after a connect has succeeded. Disconnect still
    // sends EXIT as the line after the two set-up lines, then closes the port.
    SelvioRig rig;
    ASSERT_EQ(0, rig.driver->Connect());
    rig.driver->Abort();
    EXPECT_EQ(1, rig.port.Aborts());
    rig.driver->ClearAbort(); // as the manager does for the next request
    EXPECT_EQ(1, rig.driver->Disconnect());
    EXPECT_EQ(Lines({"ECHO OFF", "VERBOSE OFF", "EXIT"}), rig.Commands());
    EXPECT_FALSE(rig.port.IsOpen());
}

// One operation: how to set the station up, what to call, the lines the station must receive
// and the result with the outputs, as text.
struct CommandCase
{
    // Used in the failure message, so a failing case in the shared loop can be identified.
    const char* name;
    // May be nullptr. It runs after Connect and only changes the station's model or faults, so it
    // sends nothing itself.
    std::function<void(SelvioRig&)> setup;
    // Calls the operation and renders its result and outputs with Show or ShowList, so every case
    // compares as one string.
    std::function<std::string(DataloggerInterface&)> run;
    // The command lines the station must receive after the connect's own set-up lines, in order.
    Lines lines;
    std::string result;
};

// Writes "true" or "false", then each value after a space with default stream formatting. For
// example, ok = true with {1.5, -2, 20} gives "true 1.5 -2 20", and an empty list gives just the
// word.
std::string Show(bool ok, std::initializer_list<double> values)
{
    std::ostringstream out;
    out << (ok ? "true" : "false");
    for (double v : values)
        out << ' ' << v;
    return out.str();
}

std::string ShowDateTime(DataloggerInterface& d)
{
    // Prefilled with -1 so any output the driver leaves untouched shows as -1. This is how the
    // failing DATE cases reveal which fields were written.
    int v[6] = {-1, -1, -1, -1, -1, -1};
    // The order is day, month, year, hour, minute, second. The case "DATE 12/05/95" yields "true
    // 12 5 1995 8 30 15".
    bool ok = d.GetDateTime(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    return Show(ok, {double(v[0]), double(v[1]), double(v[2]), double(v[3]), double(v[4]), double(v[5])});
}

std::string RunSetDateTime(DataloggerInterface& d)
{
    // Fixed at 5 March 2024, 09:05:00. The expected lines "DATE 5/3/2024" and "TIME 9:5:0" show
    // that the fields go out without zero padding.
    return Show(d.SetDateTime(5, 3, 2024, 9, 5, 0), {});
}

// Sets how many year digits the station prints and sets the model clock to t at the port's current
// simulated time. With two digits, 1995 is printed as 95 and 2005 as 05, and the driver must read
// them back as 1995 and 2005.
std::function<void(SelvioRig&)> ClockAt(int digits, CivilTime t)
{
    return [digits, t](SelvioRig& rig) {
        rig.Model().yearDigits = digits;
        rig.Model().clock.Set(t, rig.port.Now());
    };
}

std::function<void(SelvioRig&)> Status(int code)
{
    // The table maps station codes to driver results: 0 gives 2, 1 gives 1, 2 gives 3, and any
    // other code, such as 7, gives 0.
    return [code](SelvioRig& rig) { rig.Model().programStatus = code; };
}

std::function<void(SelvioRig&)> Cursor(unsigned position)
{
    return [position](SelvioRig& rig) { rig.Model().cursor = position; };
}

std::function<void(SelvioRig&)> Records(size_t count)
{
    // Resizing to count gives the station that many records. "USER 3" is accepted with three
    // records, and "USER 4" goes past them.
    return [count](SelvioRig& rig) { rig.Model().records.resize(count); };
}

std::function<void(SelvioRig&)> Refuse(const char* line)
{
    // Keyed by the whole command line, so only that exact line is answered with "ERROR".
    return [line](SelvioRig& rig) { rig.Faults().refusals[line] = std::string("ERROR"); };
}

std::function<void(SelvioRig&)> Reply(const char* word, const char* text)
{
    // Keyed by the command word, and replaces the station's normal answer with text, such as an
    // invalid date or "ERROR".
    return [word, text](SelvioRig& rig) { rig.Faults().replies[word] = std::string(text); };
}

std::string ShowList(bool ok, const std::vector<std::string>& items)
{
    // Items follow the word, each after a '|'. An empty list gives just "true" or "false".
    std::string out = ok ? "true" : "false";
    for (const std::string& s : items)
        out += "|" + s;
    return out;
}

std::string RunProgStat(DataloggerInterface& d)
{
    // Prefilled with -1, so a status the driver never writes stays visible.
    int s = -1;
    bool ok = d.GetProgramStatus(&s);
    return Show(ok, {double(s)});
}

// Templated on the member pointer so GetNewDataCursor and GetStoreCursor share one runner. The
// table expects both to send the same "USER" line.
template <bool (DataloggerInterface::*Get)(unsigned*)> std::string RunCursor(DataloggerInterface& d)
{
    unsigned n = 0;
    bool ok = (d.*Get)(&n);
    return Show(ok, {double(n)});
}

template <int Input> std::string RunInputValue(DataloggerInterface& d)
{
    // Prefilled with -1. For input 2, which has no value, the expected "true -1" equals this
    // prefill.
    float v = -1;
    bool ok = d.GetInputValue(Input, &v);
    return Show(ok, {v});
}

template <bool (DataloggerInterface::*Get)(int, std::string*), int Input> std::string RunInputText(DataloggerInterface& d)
{
    std::string s;
    // The single string is wrapped in a one-element list so ShowList renders it like the list
    // getters.
    bool ok = (d.*Get)(Input, &s);
    return ShowList(ok, {s});
}

template <bool (DataloggerInterface::*Get)(std::vector<std::string>*)> std::string RunTextList(DataloggerInterface& d)
{
    // Prefilled with one stale entry. The expected output lacks it, so the getter must replace the
    // vector's contents rather than append to them.
    std::vector<std::string> v{"left over"};
    bool ok = (d.*Get)(&v);
    return ShowList(ok, v);
}

std::string RunValueList(DataloggerInterface& d)
{
    // Braced initialisation makes one element of value 9, not nine elements, so the getter must
    // resize the vector itself. at() throws if fewer than three values arrive, failing the test.
    std::vector<float> v{9};
    bool ok = d.GetInputValues(&v);
    // NO_INPUT_VALUE for the second input is shown as -2 so the result text can state it.
    return Show(ok, {v.at(0), v.at(1) == NO_INPUT_VALUE ? -2.0 : v.at(1), v.at(2)});
}

// Invalid station answers fail the read. "31/02/2023" fails, while "29/02/2024" passes as a leap
// day. "24:00:00" and "12:60:00" fail the time while the date fields keep the station's own 1 1
// 2000. A refused DATE or TIME still sends both set lines.
const CommandCase kCommands[] = {
    {"PROGSTAT 0", Status(0), RunProgStat, {"PROGSTAT"}, "true 2"},
    {"PROGSTAT 1", Status(1), RunProgStat, {"PROGSTAT"}, "true 1"},
    {"PROGSTAT 2", Status(2), RunProgStat, {"PROGSTAT"}, "true 3"},
    {"PROGSTAT other", Status(7), RunProgStat, {"PROGSTAT"}, "true 0"},
    {"DATE 12/05/95", ClockAt(2, {1995, 5, 12, 8, 30, 15}), ShowDateTime, {"DATE", "TIME"}, "true 12 5 1995 8 30 15"},
    {"DATE 01/01/05", ClockAt(2, {2005, 1, 1, 23, 59, 58}), ShowDateTime, {"DATE", "TIME"}, "true 1 1 2005 23 59 58"},
    {"DATE 01/01/2024", ClockAt(4, {2024, 1, 1, 0, 0, 0}), ShowDateTime, {"DATE", "TIME"}, "true 1 1 2024 0 0 0"},
    {"DATE without a date", Reply("DATE", "ERROR"), ShowDateTime, {"DATE", "TIME"}, "false -1 -1 -1 0 0 0"},
    {"DATE 31/02", Reply("DATE", "31/02/2023"), ShowDateTime, {"DATE", "TIME"}, "false -1 -1 -1 0 0 0"},
    {"DATE 29/02 of a leap year", Reply("DATE", "29/02/2024"), ShowDateTime, {"DATE", "TIME"}, "true 29 2 2024 0 0 0"},
    {"TIME 24:00:00", Reply("TIME", "24:00:00"), ShowDateTime, {"DATE", "TIME"}, "false 1 1 2000 -1 -1 -1"},
    {"TIME 12:60:00", Reply("TIME", "12:60:00"), ShowDateTime, {"DATE", "TIME"}, "false 1 1 2000 -1 -1 -1"},
    {"SetDateTime", nullptr, RunSetDateTime, {"DATE 5/3/2024", "TIME 9:5:0"}, "true"},
    {"USER n", Records(3), [](DataloggerInterface& d) { return Show(d.SetNewDataCursor(3), {}); }, {"USER 3"}, "true"},
    // A command the station answers with its refusal has not been carried out.
    {"USER past the records", Records(3), [](DataloggerInterface& d) { return Show(d.SetNewDataCursor(4), {}); },
     {"USER 4"}, "false"},
    {"DATE refused", Reply("DATE", "ERROR"), RunSetDateTime, {"DATE 5/3/2024", "TIME 9:5:0"}, "false"},
    {"TIME refused", Reply("TIME", "ERROR"), RunSetDateTime, {"DATE 5/3/2024", "TIME 9:5:0"}, "false"},
    {"RESET refused", Refuse("RESET"), [](DataloggerInterface& d) { return Show(d.Reset(), {}); }, {"RESET"}, "false"},
    {"ERASE refused", Refuse("ERASE"), [](DataloggerInterface& d) { return Show(d.Erase(), {}); }, {"ERASE"}, "false"},
    {"USER", Cursor(4), RunCursor<&DataloggerInterface::GetNewDataCursor>, {"USER"}, "true 4"},
    {"USER as store cursor", Cursor(5), RunCursor<&DataloggerInterface::GetStoreCursor>, {"USER"}, "true 5"},
    {"RESET", nullptr, [](DataloggerInterface& d) { return Show(d.Reset(), {}); }, {"RESET"}, "true"},
    {"ERASE", nullptr, [](DataloggerInterface& d) { return Show(d.Erase(), {}); }, {"ERASE"}, "true"},
    {"NINPUTS", nullptr, [](DataloggerInterface& d) { int n = -1; bool ok = d.GetNumInputs(&n); return Show(ok, {double(n)}); },
     {"NINPUTS"}, "true 3"},
    {"INPUTVAL n", nullptr, RunInputValue<1>, {"INPUTVAL 1"}, "true 1.5"},
    {"INPUTVAL n ---", nullptr, RunInputValue<2>, {"INPUTVAL 2"}, "true -1"},
    {"INPUTNAME n", nullptr, RunInputText<&DataloggerInterface::GetInputName, 3>, {"INPUTNAME 3"}, "true|Lluvia acumulada"},
    {"INPUTUNIT n", nullptr, RunInputText<&DataloggerInterface::GetInputUnit, 1>, {"INPUTUNIT 1"}, "true|\xBA" "C"},
    {"INPUTVAL", nullptr, RunValueList, {"INPUTVAL"}, "true 1.5 -2 20"},
    {"INPUTNAME", nullptr, RunTextList<&DataloggerInterface::GetInputNames>, {"INPUTNAME"}, "true|Temp|Rad|Lluvia acumulada"},
    {"INPUTUNIT", nullptr, RunTextList<&DataloggerInterface::GetInputUnits>, {"INPUTUNIT"}, "true|\xBA" "C|W/m2|mm"},
};

void AddInputs(SelvioModel& m)
{
    // The second input has no value, which the "INPUTVAL n ---" and RunValueList cases rely on.
    // The three entries give NINPUTS its expected 3.
    m.inputs = {{"Temp", "\xBA" "C", 1.5f}, {"Rad", "W/m2", std::nullopt}, {"Lluvia acumulada", "mm", 20.0f}};
}

TEST(SelvioCommands, EachSendsItsLineAndReadsItsReply)
{
    for (const CommandCase& c : kCommands) {
        SelvioRig rig;
        // Inputs are added before Connect. The command count is taken after it, so only the
        // operation's own lines are compared.
        AddInputs(rig.Model());
        ASSERT_EQ(0, rig.driver->Connect());
        size_t before = rig.Commands().size();
        if (c.setup)
            c.setup(rig);
        EXPECT_EQ(c.result, c.run(*rig.driver)) << c.name;
        EXPECT_EQ(c.lines, rig.CommandsSince(before)) << c.name;
    }
}

TEST(SelvioCommands, TheStationTakesWhatIsSet)
{
    SelvioRig rig;
    ASSERT_EQ(0, rig.driver->Connect());
    // 29 February 2024 at 23:59:58 is set, then SetNewDataCursor(0) must succeed before the clock
    // is read.
    ASSERT_TRUE(rig.driver->SetDateTime(29, 2, 2024, 23, 59, 58));
    ASSERT_TRUE(rig.driver->SetNewDataCursor(0));
    // The clock is read at the port's current simulated time, which has moved on since the set.
    // Seconds are therefore left out, but the minute must still read 59.
    CivilTime t = rig.Model().clock.Get(rig.port.Now());
    EXPECT_EQ((std::vector<int>{29, 2, 2024, 23, 59}), (std::vector<int>{t.day, t.month, t.year, t.hour, t.minute}));
}

TEST(SelvioCommands, WithoutAPromptNothingIsSent)
{
    // SendProgram and RetrieveProgram count as failures only if the call returns false and sets
    // status 5 or 2 respectively. Any other outcome makes the op return true and fails
    // EXPECT_FALSE.
    const std::function<bool(DataloggerInterface&)> ops[] = {
        [](DataloggerInterface& d) { float v; return d.GetInputValue(1, &v); },
        [](DataloggerInterface& d) { int n; return d.GetNumInputs(&n); },
        [](DataloggerInterface& d) { int n; return d.GetProgramStatus(&n); },
        [](DataloggerInterface& d) { return d.Reset(); },
        [](DataloggerInterface& d) { int a, b, c, e, f, g; return d.GetDateTime(&a, &b, &c, &e, &f, &g); },
        [](DataloggerInterface& d) { return d.SetDateTime(1, 1, 2024, 0, 0, 0); },
        [](DataloggerInterface& d) { StringOutStream out; return d.RetrieveData(&out, true, 1); },
        [](DataloggerInterface& d) { return d.Erase(); },
        [](DataloggerInterface& d) { return d.SetNewDataCursor(1); },
        [](DataloggerInterface& d) { unsigned n; return d.GetNewDataCursor(&n); },
        [](DataloggerInterface& d) { StringInStream in("abc"); int s; return d.SendProgram(&in, &s) || s != 5; },
        [](DataloggerInterface& d) { StringOutStream out; int s; return d.RetrieveProgram(&out, &s) || s != 2; },
        [](DataloggerInterface& d) { std::string s; return d.GetInputName(1, &s); },
        [](DataloggerInterface& d) { std::vector<float> v; return d.GetInputValues(&v); },
        [](DataloggerInterface& d) { std::vector<std::string> v; return d.GetInputNames(&v); },
        [](DataloggerInterface& d) { StringOutStream out; return d.ExecuteCommand("NINPUTS", &out); },
    };
    SelvioRig rig;
    ASSERT_EQ(0, rig.driver->Connect());
    // The station falls silent only after Connect has succeeded, so each operation meets a
    // connected driver with no prompt.
    rig.Faults().silent = true;
    size_t before = rig.Commands().size();
    for (const auto& op : ops)
        EXPECT_FALSE(op(*rig.driver));
    // Commands() lists whole lines, not the bare CRs of a prompt search, so no operation got as
    // far as its command.
    EXPECT_EQ(Lines(), rig.CommandsSince(before));
    // Disconnect returns 1 as in the answered case, sends no EXIT without a prompt, and still
    // closes the port.
    EXPECT_EQ(1, rig.driver->Disconnect());
    EXPECT_EQ(Lines(), rig.CommandsSince(before));
    EXPECT_FALSE(rig.port.IsOpen());
}

} // namespace
