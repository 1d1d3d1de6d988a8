// The Orvane driver's data retrieval, program transfers and terminal against a simulated
// Orvane station on virtual time.
#include "drivers/dataloggerlines.h"
#include "lateprompt.h"
#include "orvanerig.h"
#include "stringstreams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

// Three records, one with a missing value, and their decoded lines.
void AddRecords(OrvaneModel& m)
{
    // A nullopt value is a missing reading, decoded as "*" in the first line.
    m.header = "EST 7";
    m.records = {{OrvaneSeconds({2024, 1, 1, 0, 0, 0}), {1.5f, std::nullopt}},
                 {OrvaneSeconds({2024, 2, 29, 12, 30, 5}), {21.35f, -3.0f}},
                 {OrvaneSeconds({2004, 12, 31, 23, 59, 59}), {1e6f, 0.0f}}};
}
const char kHeader[] = "EST 7\r\n";
// 1e6f prints as "1e+006", with a three-digit exponent.
const char* const kRecordLines[] = {"01/01/2024 00:00:00 1.5 *\n", "29/02/2024 12:30:05 21.35 -3\n",
                                    "31/12/2004 23:59:59 1e+006 0\n"};

// Returns the header line followed by record lines from index from up to, but not including, index
// to.
std::string Text(size_t from, size_t to)
{
    std::string text = kHeader;
    for (size_t i = from; i < to; ++i)
        text += kRecordLines[i];
    return text;
}

// What the station sends for a retrieval of every record.
std::string Stream(const OrvaneModel& m)
{
    // The head is CR LF, the header and a CR: 8 bytes for "EST 7". The end is 0x04, CR LF and the
    // "*" prompt.
    std::string s = "\r\n" + m.header + "\r";
    for (const OrvaneRecord& r : m.records)
        s += EncodeOrvaneRecord(r);
    return s + "\x04\r\n*";
}

// An abort from the main thread once the driver has read n bytes of the next stream (the
// prompt that answers its wake-up CR comes first).
void AbortAfterStreamBytes(OrvaneRig& rig, int64_t n)
{
    // AfterBytesRead takes a total byte count, so the count already sent is added to the prompt
    // byte and n.
    rig.port.AfterBytesRead(rig.station.Sent() + 1 + n, [&rig] { rig.driver->Abort(); });
}

TEST(OrvaneRetrieve, NewAndAllRecordsArriveDecodedAndTheCursorMoves)
{
    OrvaneRig rig;
    AddRecords(rig.Model());
    // With the cursor at 1, a retrieval of new records returns only records 1 and 2.
    rig.Model().cursor = 1;
    ASSERT_TRUE(rig.Connect());
    StringOutStream fresh, all, again;
    EXPECT_TRUE(rig.driver->RetrieveData(&fresh, false, 1));
    EXPECT_TRUE(rig.driver->RetrieveData(&all, true, 1));
    EXPECT_TRUE(rig.driver->RetrieveData(&again, false, 1));
    EXPECT_EQ(Text(1, 3), fresh.text);
    EXPECT_EQ(Text(0, 3), all.text);
    // The first call moved the cursor to the end, so the third call returns only the header.
    EXPECT_EQ(Text(0, 0), again.text);
    // No CONFIG appears in the lines, because data retrieval runs outside configuration mode.
    EXPECT_EQ((Lines{"RETRIEVE", "RETRIEVE ALL", "RETRIEVE"}), rig.Lines());
}

TEST(OrvaneRetrieve, ARecordThatFailsItsCrcIsMarkedAndTheRestStillArrives)
{
    OrvaneRig rig;
    AddRecords(rig.Model());
    rig.Faults().damageAt = 8 + 1 + 5 + 2; // after the head: inside the first value of the first record
    ASSERT_TRUE(rig.Connect());
    StringOutStream out;
    EXPECT_TRUE(rig.driver->RetrieveData(&out, true, 1));
    // The damaged first record becomes an "Error CRC!" line, and the second record's line follows
    // it directly.
    EXPECT_NE(std::string::npos, out.text.find("\nError CRC!\n" + std::string(kRecordLines[1])));
    // There is only one '!', so the undamaged records are not marked.
    EXPECT_EQ(1, std::count(out.text.begin(), out.text.end(), '!'));
}

TEST(OrvaneRetrieve, RawFormatPassesTheStreamUnchanged)
{
    OrvaneRig rig;
    AddRecords(rig.Model());
    ASSERT_TRUE(rig.Connect());
    StringOutStream raw;
    EXPECT_TRUE(rig.driver->RetrieveData(&raw, true, 0));
    // The stream up to its end tag; the prompt after it is not data.
    const std::string stream = Stream(rig.Model());
    // The last three bytes, CR LF and "*", are the prompt, not data.
    EXPECT_EQ(stream.substr(0, stream.size() - 3), raw.text);
}

TEST(OrvaneRetrieve, AnUnknownFormatFailsBeforeAnythingIsSent)
{
    OrvaneRig rig;
    ASSERT_TRUE(rig.Connect());
    size_t before = rig.station.GetTranscript().bytes.size();
    StringOutStream out;
    EXPECT_FALSE(rig.driver->RetrieveData(&out, true, 2));
    // The transcript did not grow, so the bad format failed before anything was sent.
    EXPECT_EQ(before, rig.station.GetTranscript().bytes.size());
    EXPECT_EQ("", out.text);
}

TEST(OrvaneRetrieve, AStreamThatStopsFailsAndKeepsWhatWasDecoded)
{
    OrvaneRig rig;
    AddRecords(rig.Model());
    // The stream is cut just before the third record, leaving out that record and the 4-byte end,
    // so only the first two records decode.
    rig.Faults().truncateAfter = static_cast<int64_t>(Stream(rig.Model()).size() - 4 -
                                                      EncodeOrvaneRecord(rig.Model().records[2]).size());
    ASSERT_TRUE(rig.Connect());
    StringOutStream out;
    SimTime start = rig.port.Now();
    EXPECT_FALSE(rig.driver->RetrieveData(&out, true, 1));
    EXPECT_EQ(Text(0, 2), out.text);
    EXPECT_GE(rig.port.Now() - start, SimMs(5000)); // 500 empty polls
}

// Counts the reads that brought bytes, from the abort on.
class ChunkCountingPort : public SimPort
{
public:
    using SimPort::SimPort;
    // Counts only the reads that returned bytes while counting is on.
    int Read(char* buf, int len) override
    {
        int n = SimPort::Read(buf, len);
        chunks += counting && n > 0;
        return n;
    }
    bool counting = false;
    int chunks = 0;
};

TEST(OrvaneRetrieve, WhileAnAbortStandsEveryChunkIsAnsweredWithOneEsc)
{
    SimStation station(std::make_unique<OrvaneStation>());
    station.SetBaud(9600); // chunks come between empty reads
    // The station ignores ESC and keeps streaming, so each chunk after the abort has to draw
    // another ESC.
    station.Faults().onEscape = EscapeMode::Ignore;
    OrvaneModel& m = static_cast<OrvaneStation&>(station.Protocol()).Model();
    m.inputs = {{"Temp", "C", 1.0f}};
    AddGeneratedRecords(&m, 50, 60, {2024, 1, 1, 0, 0, 0});
    ChunkCountingPort port(station);
    ReleasePtr<DataloggerOrvane> driver(new DataloggerOrvane(&port, port.GetClock()));
    ASSERT_EQ(0, driver->Connect());
    const size_t before = station.GetTranscript().bytes.size();
    // After 100 bytes of the stream, the callback aborts and starts counting chunks, so the chunk
    // that met the abort is counted.
    port.AfterBytesRead(station.Sent() + 1 + 100, [&] {
        driver->Abort();
        port.counting = true;
    });
    StringOutStream out;
    EXPECT_FALSE(driver->RetrieveData(&out, true, 1));
    const std::string sent = station.GetTranscript().bytes.substr(before);
    // One after the chunk that met the abort and after each later chunk (the last may come
    // when the driver has stopped reading); none after an empty read.
    EXPECT_GT(port.chunks, 20);
    const long escapes = std::count(sent.begin(), sent.end(), '\x1B');
    EXPECT_GE(escapes, port.chunks - 1);
    EXPECT_LE(escapes, port.chunks);
}

TEST(OrvaneRetrieve, AnEscEndsTheStreamAtARecordAndTheCursorMovesOnlyPastWhatWasSent)
{
    OrvaneRig rig;
    rig.station.SetBaud(9600);
    // The cursor is placed after the stock records, so only the 200 generated records are new.
    rig.Model().cursor = static_cast<unsigned>(rig.Model().records.size());
    AddGeneratedRecords(&rig.Model(), 200, 60, {2024, 1, 1, 0, 0, 0});
    const unsigned first = rig.Model().cursor;
    ASSERT_TRUE(rig.Connect());
    AbortAfterStreamBytes(rig, 600);
    StringOutStream out;
    EXPECT_FALSE(rig.driver->RetrieveData(&out, false, 1)); // aborted, the records so far kept
    // The header line is subtracted, leaving only record lines.
    long lines = std::count(out.text.begin(), out.text.end(), '\n') - 1;
    EXPECT_GT(lines, 10);
    EXPECT_LT(lines, 100);
    // The cursor moves by exactly the number of records that reached out.
    EXPECT_EQ(first + lines, rig.Model().cursor);
    rig.driver->ClearAbort(); // as the manager does for the next request
    int count = 0;
    // Once the abort is cleared, the next command still gets an answer.
    EXPECT_TRUE(rig.driver->GetNumInputs(&count));
}

struct SavepCase
{
    const char* name;
    std::function<void(OrvaneRig&)> setup;
    bool ok;
    // The DOWNLOAD_ code that RetrieveProgram must leave in status.
    int status;
    bool imageWritten;
};

TEST(OrvaneRetrieveProgram, ImagesAndTheirFaults)
{
    SavepCase cases[] = {
        {"no program", [](OrvaneRig& r) { r.Model().program.clear(); }, true, DOWNLOAD_NO_PROGRAM, false},
        {"good image", [](OrvaneRig&) {}, true, DOWNLOAD_OK, true},
        {"a header announcing 9 bytes",
         [](OrvaneRig& r) {
             // Setting bytes 2 and 3 to 9 and 0 gives the header that announces 9 bytes, which the
             // image does not match.
             r.Model().program[2] = 9;
             r.Model().program[3] = 0;
         },
         false, DOWNLOAD_FAILED, false},
        {"a flipped byte", [](OrvaneRig& r) { r.Faults().damageAt = 50; }, false, DOWNLOAD_FAILED, false},
        {"truncated", [](OrvaneRig& r) { r.Faults().truncateAfter = 60; }, false, DOWNLOAD_FAILED, false},
        {"header cut short", [](OrvaneRig& r) { r.Faults().truncateAfter = 6; }, false, DOWNLOAD_FAILED, false},
    };
    for (const SavepCase& c : cases) {
        OrvaneRig rig;
        ASSERT_TRUE(rig.Connect());
        c.setup(rig);
        StringOutStream out;
        int status = -1;
        EXPECT_EQ(c.ok, rig.driver->RetrieveProgram(&out, &status)) << c.name;
        EXPECT_EQ(c.status, status) << c.name;
        if (c.imageWritten) {
            EXPECT_EQ(rig.Model().program, out.text) << c.name;
        }
        // Only SAVEP is sent, with no CONFIG, and it is sent even when no program is stored.
        EXPECT_EQ(Lines{"SAVEP"}, rig.Lines()) << c.name;
        int count = 0;
        // After every fault the link must still answer the next command.
        EXPECT_TRUE(rig.driver->GetNumInputs(&count)) << c.name;
    }
}

TEST(OrvaneSendProgram, TheStationStoresAnImageWhoseCrcChecks)
{
    // The noise before the handshake must be skipped, and the image sent and stored must still be
    // the same.
    for (const char* noise : {"", "xyz\r\n"}) {
        OrvaneRig rig;
        rig.Model().loadpNoise = noise;
        ASSERT_TRUE(rig.Connect());
        const std::string image = MakeOrvaneProgram(std::string(95, '\x7E'));
        StringInStream in(image);
        int status = -1;
        EXPECT_TRUE(rig.driver->SendProgram(&in, &status)) << noise;
        EXPECT_EQ(UPLOAD_ACCEPTED, status);
        EXPECT_EQ(image, rig.Model().program);
    }
}

TEST(OrvaneSendProgram, EachReplyCodeGivesItsStatus)
{
    // Replies "0" to "4" give the same status. Any other text, "9", "01" or silence all give 5.
    // Only 0 counts as success.
    const std::pair<std::optional<std::string>, int> cases[] = {
        {std::string("0"), 0}, {std::string("1"), 1}, {std::string("2"), 2}, {std::string("3"), 3},
        {std::string("4"), 4}, {std::string("9"), 5}, {std::string("01"), 5}, {std::nullopt, 5}};
    for (const auto& c : cases) {
        OrvaneRig rig;
        ASSERT_TRUE(rig.Connect());
        rig.Faults().replies["LOADP"] = c.first;
        StringInStream in(MakeOrvaneProgram("body"));
        int status = -1;
        EXPECT_EQ(c.second == 0, rig.driver->SendProgram(&in, &status)) << c.first.value_or("none");
        EXPECT_EQ(c.second, status) << c.first.value_or("none");
    }
}

TEST(OrvaneSendProgram, AStationThatNeverHandsShakesEndsTheUploadInBoundedTime)
{
    OrvaneRig rig;
    rig.Model().loadpHandshake = false;
    ASSERT_TRUE(rig.Connect());
    const size_t before = rig.station.GetTranscript().bytes.size();
    const SimTime start = rig.port.Now();
    StringInStream in(MakeOrvaneProgram("body"));
    int status = -1;
    EXPECT_FALSE(rig.driver->SendProgram(&in, &status));
    EXPECT_EQ(UPLOAD_NO_ANSWER, status);
    // Even with no handshake at all, the upload ends within 11 × 1500 ms of virtual time.
    EXPECT_LE(rig.port.Now() - start, SimMs(11 * 1500));
    const std::string sent = rig.station.GetTranscript().bytes.substr(before);
    // Nothing follows "LOADP\r", so no image byte went out before the handshake.
    EXPECT_EQ("LOADP\r", sent.substr(sent.find("LOADP"))); // and no byte of the image
}

TEST(OrvaneSendProgram, AnAbortEndsTheHandshakeWaitAtOnce)
{
    OrvaneRig rig;
    rig.Model().loadpHandshake = false;
    rig.Model().loadpNoise = "abc";
    ASSERT_TRUE(rig.Connect());
    // The abort fires 2 bytes into the station's noise, while the driver is still waiting for the
    // handshake.
    rig.port.AfterBytesRead(rig.station.Sent() + 2, [&rig] { rig.driver->Abort(); });
    const SimTime start = rig.port.Now();
    StringInStream in(MakeOrvaneProgram("body"));
    int status = -1;
    EXPECT_FALSE(rig.driver->SendProgram(&in, &status));
    EXPECT_EQ(UPLOAD_NO_ANSWER, status);
    // The abort ends the wait well before the 2000 ms mark.
    EXPECT_LT(rig.port.Now() - start, SimMs(2000));
}

struct TypedCase
{
    const char* text;
    std::string out;
    // The lines the station must receive since the last Mark.
    Lines sent;
    bool ok = true;
};

TEST(OrvaneTerminal, ASessionFollowsTheModeTheTechnicianTypes)
{
    OrvaneRig rig;
    AddRecords(rig.Model());
    // Only the first record is kept, with no erased pages, so the dump holds one line.
    rig.Model().records.resize(1);
    rig.Model().erasedPages = 0;
    ASSERT_TRUE(rig.Connect());
    // The first 25 characters of the record line drop its "\n". The dump then ends with CR LF and
    // the configuration prompt "#".
    const std::string dump = "Memoria: 264 bytes\n" + std::string(kRecordLines[0], 25) + "\r\n#";
    // The driver follows the mode from what is typed. Plain commands are wrapped in VERBOSE ON and
    // OFF, while RETRIEVE and MEMDUMP go bare. "RETRIEVE" in configuration mode and the lowercase
    // "config", which does not switch modes, get "ERROR" before the "#" prompt.
    const TypedCase session[] = {
        {"NINPUTS", "NINPUTS3\r\n*", {"VERBOSE ON", "NINPUTS", "VERBOSE OFF"}},
        {"RETRIEVE", "RETRIEVE\r\n" + Text(0, 1) + "*", {"RETRIEVE"}},
        {"CONFIG", "CONFIG\r\n#", {"CONFIG", "VERBOSE ON", "CONFIG", "VERBOSE OFF"}},
        {"NODELIST", "NODELIST1\r\n5\r\n#", {"VERBOSE ON", "NODELIST", "VERBOSE OFF"}},
        {"RETRIEVE", "RETRIEVEERROR\r\n#", {"VERBOSE ON", "RETRIEVE", "VERBOSE OFF"}},
        {"MEMDUMP", "MEMDUMP\r\n" + dump, {"MEMDUMP"}},
        {"config", "configERROR\r\n#", {"VERBOSE ON", "config", "VERBOSE OFF"}},
        {"EXIT", "EXIT*", {"EXIT", "VERBOSE ON", "EXIT", "VERBOSE OFF"}},
        {"NINPUTS", "NINPUTS3\r\n*", {"VERBOSE ON", "NINPUTS", "VERBOSE OFF"}},
    };
    for (const TypedCase& c : session) {
        // Mark makes Lines() return only what this command sent.
        rig.Mark();
        StringOutStream out;
        EXPECT_EQ(c.ok, rig.driver->ExecuteCommand(c.text, &out)) << c.text;
        EXPECT_EQ(c.out, out.text) << c.text;
        EXPECT_EQ(c.sent, rig.Lines()) << c.text;
    }
}

TEST(OrvaneTerminal, TheExpectedPromptOutlivesOtherOperationsAndDrivers)
{
    OrvaneRig first, second;
    ASSERT_TRUE(first.Connect());
    ASSERT_TRUE(second.Connect());
    StringOutStream out;
    ASSERT_TRUE(first.driver->ExecuteCommand("CONFIG", &out));
    int count = 0;
    ASSERT_TRUE(first.driver->GetNumInputs(&count));
    first.Mark();
    // The expected prompt is still "#" after GetNumInputs, so the terminal sends CONFIG again
    // first.
    EXPECT_TRUE(first.driver->ExecuteCommand("NODELIST", &out));
    EXPECT_EQ((Lines{"CONFIG", "VERBOSE ON", "NODELIST", "VERBOSE OFF"}), first.Lines());
    // A second driver picks up the same expected prompt, so it also sends CONFIG to its own
    // station.
    EXPECT_TRUE(second.driver->ExecuteCommand("NODELIST", &out));
    EXPECT_EQ((Lines{"CONFIG", "VERBOSE ON", "NODELIST", "VERBOSE OFF"}), second.Lines());
    // After the reset the terminal expects the normal prompt, so it sends EXIT to bring the second
    // station out of configuration mode.
    DataloggerOrvane::ResetTerminalPrompt();
    second.Mark();
    EXPECT_TRUE(second.driver->ExecuteCommand("NINPUTS", &out));
    EXPECT_EQ((Lines{"EXIT", "VERBOSE ON", "NINPUTS", "VERBOSE OFF"}), second.Lines());
}

TEST(OrvaneTerminal, APromptThreeTimeoutsLateFailsTheCommandButIsStillCopied)
{
    // The prompt arrives 2.5 or 3.5 attempts late. Two and a half attempts still pass, three and a
    // half fail.
    for (int late : {2, 3}) {
        OrvaneRig rig;
        // Each attempt at a byte lasts ATTEMPT_MS; the prompt comes halfway through the next one.
        LatePromptPort port(rig.station, "NINPUTS", late * ATTEMPT_MS + ATTEMPT_MS / 2);
        ReleasePtr<DataloggerOrvane> driver(new DataloggerOrvane(&port, port.GetClock()));
        ASSERT_EQ(0, driver->Connect());
        StringOutStream out;
        EXPECT_EQ(late < 3, driver->ExecuteCommand("NINPUTS", &out)) << late;
        // The late text is copied whole in both cases.
        EXPECT_EQ("NINPUTS3\r\n*", out.text) << late;
    }
}

TEST(OrvaneTerminal, TheBusSearchMayTakeSixTimeouts)
{
    // The reply fails at the sixth attempt, the terminal's copy ends at the seventh.
    struct Case
    {
        int findMs;
        bool terminalOk;
        bool findOk;
    } cases[] = {{4000, true, true},
                 {6 * ATTEMPT_MS - 1000, true, true},
                 {6 * ATTEMPT_MS + 500, true, false},
                 {7 * ATTEMPT_MS + 500, false, false}};
    for (const Case& c : cases) {
        OrvaneRig rig;
        rig.Model().findTime = SimMs(c.findMs);
        ASSERT_TRUE(rig.Connect());
        StringOutStream out;
        EXPECT_TRUE(rig.driver->ExecuteCommand("CONFIG", &out));
        EXPECT_EQ(c.terminalOk, rig.driver->ExecuteCommand("FIND", &out)) << c.findMs;
        int count = -1;
        EXPECT_EQ(c.findOk, rig.driver->FindSensors(&count)) << c.findMs;
        // On failure the count stays at its -1 seed. Otherwise the station reports 2 sensors.
        EXPECT_EQ(c.findOk ? 2 : -1, count) << c.findMs;
    }
}

} // namespace
