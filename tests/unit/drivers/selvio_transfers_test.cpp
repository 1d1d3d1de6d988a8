// The Selvio driver's data retrieval, program transfers and terminal against a simulated station.
#include "drivers/dataloggerlines.h"
#include "lateprompt.h"
#include "selviorig.h"
#include "stringstreams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;

SelvioRecord Record(CivilTime t, std::vector<std::optional<float>> values)
{
    // Each value that is std::nullopt stands for a missing reading.
    return SelvioRecord{SelvioSeconds(t), std::move(values)};
}

// Three records with their decoded lines.
void AddRecords(SelvioModel& m)
{
    // The third record dates from 1996 and holds 1e6, to check two-digit years and large values.
    m.header = "EST 7";
    m.records = {Record({2024, 1, 1, 0, 0, 0}, {1.5f, std::nullopt}),
                 Record({2024, 2, 29, 12, 30, 5}, {21.35f, -3.0f}),
                 Record({1996, 12, 31, 23, 59, 59}, {1e6f, 0.0f})};
}
const char kHeader[] = "EST 7\r\n";
// Each decoded record line begins with '\n'. A missing value prints as "*", and 1e6 prints as
// "1e+006". Text(from, to) puts the header before lines from to to-1, so Text(0, 0) is the header
// alone.
const char* const kRecordLines[] = {"\n01/01/2024 00:00:00 1.5 *", "\n29/02/2024 12:30:05 21.35 -3",
                                    "\n31/12/1996 23:59:59 1e+006 0"};

std::string Text(size_t from, size_t to)
{
    std::string text = kHeader;
    for (size_t i = from; i < to; ++i)
        text += kRecordLines[i];
    return text;
}

TEST(SelvioRetrieve, NewAndAllRecordsArriveDecoded)
{
    SelvioRig rig;
    AddRecords(rig.Model());
    // With the cursor at 1, a plain retrieve returns records 1 and 2. A second plain retrieve
    // after RETRIEVE ALL returns only the header, so no new records remain after the retrieval.
    rig.Model().cursor = 1;
    ASSERT_EQ(0, rig.driver->Connect());
    StringOutStream fresh, all, again;
    EXPECT_TRUE(rig.driver->RetrieveData(&fresh, false, 1));
    EXPECT_TRUE(rig.driver->RetrieveData(&all, true, 1));
    EXPECT_TRUE(rig.driver->RetrieveData(&again, false, 1));
    EXPECT_EQ(Text(1, 3), fresh.text);
    EXPECT_EQ(Text(0, 3), all.text);
    EXPECT_EQ(Text(0, 0), again.text);
    EXPECT_EQ(Lines({"ECHO OFF", "VERBOSE OFF", "RETRIEVE", "RETRIEVE ALL", "RETRIEVE"}), rig.Commands());
}

TEST(SelvioRetrieve, RawFormatPassesTheStreamUnchanged)
{
    SelvioRig rig;
    AddRecords(rig.Model());
    ASSERT_EQ(0, rig.driver->Connect());
    StringOutStream raw;
    // Format 0 passes the station's bytes through undecoded. The expected stream is a CR, the
    // header and a CR, then each record in its encoded form, then the byte 0x03. find returning 0
    // requires only that the output starts with it.
    EXPECT_TRUE(rig.driver->RetrieveData(&raw, true, 0));
    std::string stream = "\rEST 7\r";
    for (const SelvioRecord& r : rig.Model().records)
        stream += EncodeSelvioRecord(r);
    EXPECT_EQ(0u, raw.text.find(stream + '\x03'));
}

// A long retrieval on a 9600 baud line, aborted once 300 bytes have come in: it ends as aborted
// soon after its ESC whatever the station does, with the records so far.
struct AbortCase
{
    // How the station reacts to the ESC: end the transfer, fall silent, or ignore it and keep
    // sending.
    EscapeMode mode;
    // Only when the station ends the transfer itself must the last line be a whole record.
    bool wholeLastRecord;
};

TEST(SelvioRetrieve, AnAbortSendsEscAndEndsTheTransferSoonAfter)
{
    const AbortCase cases[] = {
        {EscapeMode::EndTransfer, true},
        {EscapeMode::FallSilent, false},
        {EscapeMode::Ignore, false},
    };
    for (const AbortCase& c : cases) {
        SelvioRig rig;
        rig.Model().inputs = {{"T", "C", 10.0f}, {"H", "%", 50.0f}};
        AddGeneratedRecords(&rig.Model(), 200, 600, {2024, 3, 1, 0, 0, 0});
        rig.station.SetBaud(9600);
        rig.Faults().onEscape = c.mode;
        ASSERT_EQ(0, rig.driver->Connect());
        StringOutStream out;
        SimTime abortAt = 0;
        // The threshold adds 300 to the bytes already seen at connect, so it counts only bytes of
        // the retrieval.
        rig.port.AfterBytesRead(rig.station.GetTranscript().bytes.size() + 300, [&] {
            abortAt = rig.port.Now();
            rig.driver->Abort();
        });
        EXPECT_FALSE(rig.driver->RetrieveData(&out, true, 1));
        // Whatever the station does, the retrieval ends within ESC_GRACE_MS plus two poll pauses
        // after the abort.
        EXPECT_LE(rig.port.Now() - abortAt, SimMs(ESC_GRACE_MS + 2 * POLL_PAUSE_MS));
        // The header and every record line each contribute one '\n', so more than 10 and fewer
        // than 201 means the transfer stopped partway.
        size_t records = std::count(out.text.begin(), out.text.end(), '\n');
        EXPECT_LT(records, 201u);
        EXPECT_GT(records, 10u);
        // A transfer the station ended properly ends with a whole record: date, time, two values.
        std::string last = out.text.substr(out.text.rfind('\n'));
        if (c.wholeLastRecord) {
            // A whole record line has three spaces: date, time and two values.
            EXPECT_EQ(3, std::count(last.begin(), last.end(), ' ')) << last;
        }
        const std::string& sent = rig.station.GetTranscript().bytes;
        // A station that ignores the ESC must receive more than ten of them, so the driver keeps
        // sending ESC while data flows. The other modes need at least one.
        EXPECT_GT(std::count(sent.begin(), sent.end(), '\x1B'), c.mode == EscapeMode::Ignore ? 10 : 0);
    }
}

TEST(SelvioRetrieve, AStreamThatStopsShortFailsAfterTheEmptyPolls)
{
    SelvioRig rig;
    AddRecords(rig.Model());
    // 26 bytes: the 7-byte start of the stream, one 16-byte record and 3 bytes of the next.
    rig.Faults().truncateAfter = 7 + 16 + 3; // the header, a record, the start of the next
    ASSERT_EQ(0, rig.driver->Connect());
    StringOutStream out;
    SimTime start = rig.port.Now();
    EXPECT_FALSE(rig.driver->RetrieveData(&out, true, 1));
    // The first record decodes, and the cut-off second record contributes only its leading '\n'.
    EXPECT_EQ(Text(0, 1) + "\n", out.text);
    // The failure comes after at least 5000 ms of empty polls, but less than a second beyond that.
    EXPECT_GE(rig.port.Now() - start, SimMs(500 * 10));
    EXPECT_LT(rig.port.Now() - start, SimMs(500 * 10 + 1000));
}

TEST(SelvioRetrieve, ALinkThatDropsFailsAtOnce)
{
    SelvioRig rig;
    AddRecords(rig.Model());
    ASSERT_EQ(0, rig.driver->Connect());
    rig.Faults().dropAfter = rig.station.Sent() + 1 + 7; // the prompt, the preamble and the header
    StringOutStream out;
    SimTime start = rig.port.Now();
    EXPECT_FALSE(rig.driver->RetrieveData(&out, true, 1));
    // Only the header arrives, and the failure comes well within the 5000 ms that empty polls take
    // in the truncated case.
    EXPECT_EQ(kHeader, out.text);
    EXPECT_LT(rig.port.Now() - start, SimMs(1000));
}

std::string Image(size_t size)
{
    std::string image;
    // Byte i is i*7+3 truncated to a char. For example, i = 0 gives 3, and i = 37 gives 262, which
    // wraps to 6. Since 7 is odd, no value repeats within 256 bytes.
    for (size_t i = 0; i < size; ++i)
        image += static_cast<char>(i * 7 + 3);
    return image;
}

struct SavepCase
{
    const char* name;
    std::string program;
    std::function<void(StationFaults&)> fault;
    bool result;
    int status;
    std::string received;
};

TEST(SelvioProgram, SavepReceivesTheImageAndChecksItsCrc)
{
    const std::string image = Image(300);
    // Status 1 means no program, 0 a good image and 2 a failed transfer. Damage at 77 hits the
    // image, while 301 lies past its 300 bytes and hits the CRC.
    const SavepCase cases[] = {
        {"no program", "", nullptr, true, 1, ""},
        {"good image", image, nullptr, true, 0, image},
        {"flipped byte", image, [](StationFaults& f) { f.damageAt = 77; }, false, 2, ""},
        {"flipped CRC", image, [](StationFaults& f) { f.damageAt = 301; }, false, 2, image},
        {"truncated image", image, [](StationFaults& f) { f.truncateAfter = 120; }, false, 2, image.substr(0, 120)},
        {"truncated CRC", image, [](StationFaults& f) { f.truncateAfter = 301; }, false, 2, image},
    };
    for (const SavepCase& c : cases) {
        SelvioRig rig;
        rig.Model().program = c.program;
        ASSERT_EQ(0, rig.driver->Connect());
        if (c.fault)
            c.fault(rig.Faults());
        StringOutStream out;
        int status = -1;
        EXPECT_EQ(c.result, rig.driver->RetrieveProgram(&out, &status)) << c.name;
        EXPECT_EQ(c.status, status) << c.name;
        // For a failed transfer with no expected bytes, such as the flipped image byte, the output
        // is not compared.
        if (c.status != 2 || c.received.size()) {
            EXPECT_EQ(c.received, out.text) << c.name;
        }
    }
}

TEST(SelvioProgram, ASavepLengthBeyondAnIntFailsAtOnce)
{
    // Each length exceeds an int's 2147483647. The driver must fail with status 2 within a second
    // instead of waiting for that many bytes.
    for (const char* length : {"2147483648", "4294967296", "99999999999999999999"}) {
        SelvioRig rig;
        ASSERT_EQ(0, rig.driver->Connect());
        rig.Faults().replies["SAVEP"] = std::string(length);
        StringOutStream out;
        int status = -1;
        SimTime start = rig.port.Now();
        EXPECT_FALSE(rig.driver->RetrieveProgram(&out, &status)) << length;
        EXPECT_EQ(2, status);
        EXPECT_LT(rig.port.Now() - start, SimMs(1000)) << "waited for an image of " << length << " bytes";
    }
}

TEST(SelvioProgram, LoadpMapsTheStationsAnswerToAStatus)
{
    // A missing reply leaves the station's own answer. The replies map as follows: 0 gives true
    // and 0, 1 gives 1, 2 gives 2, 5 gives 4, and 3 gives 5.
    const struct
    {
        std::optional<std::string> reply;
        bool result;
        int status;
    } cases[] = {{std::nullopt, true, 0}, {std::string("0"), true, 0}, {std::string("1"), false, 1},
                 {std::string("2"), false, 2}, {std::string("5"), false, 4}, {std::string("3"), false, 5}};
    const std::string image = Image(95);
    for (const auto& c : cases) {
        SelvioRig rig;
        rig.Model().programSize = image.size();
        ASSERT_EQ(0, rig.driver->Connect());
        if (c.reply)
            rig.Faults().replies["LOADP"] = c.reply;
        StringInStream in(image);
        int status = -1;
        EXPECT_EQ(c.result, rig.driver->SendProgram(&in, &status)) << c.reply.value_or("station's own");
        EXPECT_EQ(c.status, status);
        // The station checked the image's CRC and stored it.
        EXPECT_EQ(image, rig.Model().program);
        EXPECT_EQ(Lines({"ECHO OFF", "VERBOSE OFF", "LOADP"}), rig.Commands());
    }
}

TEST(SelvioProgram, LoadpWithoutAnswerIsStatusFive)
{
    SelvioRig rig;
    rig.Model().programSize = 10;
    ASSERT_EQ(0, rig.driver->Connect());
    // Unlike the missing reply in the table, a nullopt reply set here means the station sends no
    // answer at all, which must give status 5.
    rig.Faults().replies["LOADP"] = std::nullopt;
    StringInStream in(Image(10));
    int status = -1;
    EXPECT_FALSE(rig.driver->SendProgram(&in, &status));
    EXPECT_EQ(5, status);
}

TEST(SelvioTerminal, ACommandRunsBetweenVerboseOnAndOff)
{
    SelvioRig rig;
    rig.Model().inputs = {{"T", "C", 1.0f}, {"H", "%", 2.0f}};
    ASSERT_EQ(0, rig.driver->Connect());
    size_t before = rig.Commands().size();
    StringOutStream out;
    EXPECT_TRUE(rig.driver->ExecuteCommand("NINPUTS", &out));
    // The output is the echoed command, its reply and the final prompt, passed through as
    // received.
    EXPECT_EQ("NINPUTS2\r\n*", out.text);
    EXPECT_EQ(Lines({"VERBOSE ON", "NINPUTS", "VERBOSE OFF"}), rig.CommandsSince(before));
    // VERBOSE OFF must leave the station no longer verbose, as it was after Connect.
    EXPECT_FALSE(rig.Model().verbose);
}

TEST(SelvioTerminal, ExitGoesOutWithTwoCrs)
{
    SelvioRig rig;
    ASSERT_EQ(0, rig.driver->Connect());
    StringOutStream out;
    EXPECT_TRUE(rig.driver->ExecuteCommand("EXIT", &out));
    // EXIT goes out followed by an extra CR, between the same VERBOSE ON and VERBOSE OFF lines as
    // any terminal command.
    EXPECT_NE(std::string::npos, rig.station.GetTranscript().bytes.find("VERBOSE ON\rEXIT\r\rVERBOSE OFF\r"));
    EXPECT_EQ("EXIT*", out.text);
}

TEST(SelvioTerminal, RetrieveAllGivesTheDecodedRecords)
{
    SelvioRig rig;
    AddRecords(rig.Model());
    ASSERT_EQ(0, rig.driver->Connect());
    StringOutStream out;
    EXPECT_TRUE(rig.driver->ExecuteCommand("RETRIEVE ALL", &out));
    // The terminal's RETRIEVE ALL yields the same decoded lines as RetrieveData, between the
    // echoed command and the prompt.
    EXPECT_EQ("RETRIEVE ALL\r\n" + Text(0, 3) + "*", out.text);
}

TEST(SelvioTerminal, APromptThreeTimeoutsLateFailsTheCommandButIsStillCopied)
{
    for (int late : {2, 3}) {
        SelvioRig rig;
        rig.Model().inputs = {{"T", "C", 1.0f}, {"H", "%", 2.0f}};
        // Each attempt at a byte lasts ATTEMPT_MS; the prompt comes halfway through the next one.
        LatePromptPort port(rig.station, "NINPUTS", late * ATTEMPT_MS + ATTEMPT_MS / 2);
        // The driver uses the late port's clock so that its timeouts and the port's delay run on
        // the same time.
        ReleasePtr<DataloggerSelvio> driver(new DataloggerSelvio(&port, port.GetClock()));
        ASSERT_EQ(0, driver->Connect());
        StringOutStream out;
        EXPECT_EQ(late < 3, driver->ExecuteCommand("NINPUTS", &out)) << late;
        EXPECT_EQ("NINPUTS2\r\n*", out.text) << late;
    }
}

TEST(SelvioTerminal, NoPromptAfterTheReplyFails)
{
    SelvioRig rig;
    ASSERT_EQ(0, rig.driver->Connect());
    rig.Faults().replies["PROGSTAT"] = std::nullopt;
    StringOutStream out;
    EXPECT_FALSE(rig.driver->ExecuteCommand("PROGSTAT", &out));
    // Without a prompt, the output holds only the echoed command, and VERBOSE OFF is still the
    // last line sent.
    EXPECT_EQ("PROGSTAT", out.text);
    EXPECT_EQ("VERBOSE OFF", rig.Commands().back());
}

} // namespace
