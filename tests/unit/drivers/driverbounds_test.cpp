// Stations that misbehave (silent, babbling, gone) never hold a driver: every operation of both
// families ends on its own, an abort ends it within half a second, and disconnecting is quick.
// Measured on the port's virtual time.
#include "decoders/netinfo_types.h"
#include "drivers/dataloggerlines.h"
#include "familyrig.h"
#include "orvanestation.h"
#include "selviostation.h"
#include "stringstreams.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Lines = std::vector<std::string>;
const SimTime kHalfASecond = SimMs(500);
// Bytes a second of a babbling station: a slow serial line's worth.
const int kBabbleRate = 2000;

using CountingSink = CountingOutStream;

struct Operation
{
    const char* name;
    bool orvaneOnly;
    std::function<bool(FamilyRig&, CountingSink&)> run;
};

const std::vector<Operation>& Operations()
{
    static const std::vector<Operation> ops = {
        {"NINPUTS", false, [](FamilyRig& r, CountingSink&) { int n; return r.Driver().GetNumInputs(&n); }},
        {"input names", false,
         [](FamilyRig& r, CountingSink&) {
             std::vector<std::string> names;
             return r.Driver().GetInputNames(&names);
         }},
        {"clock", false,
         [](FamilyRig& r, CountingSink&) {
             int d, m, y, h, mi, s;
             return r.Driver().GetDateTime(&d, &m, &y, &h, &mi, &s);
         }},
        {"set clock", false, [](FamilyRig& r, CountingSink&) { return r.Driver().SetDateTime(1, 2, 2025, 3, 4, 5); }},
        {"retrieve", false, [](FamilyRig& r, CountingSink& out) { return r.Driver().RetrieveData(&out, true, 1); }},
        {"program from the station", false,
         [](FamilyRig& r, CountingSink& out) {
             int status;
             return r.Driver().RetrieveProgram(&out, &status);
         }},
        {"program to the station", false,
         [](FamilyRig& r, CountingSink&) {
             StringInStream in(r.Image());
             int status;
             return r.Driver().SendProgram(&in, &status);
         }},
        {"terminal", false, [](FamilyRig& r, CountingSink& out) { return r.Driver().ExecuteCommand("PROGSTAT", &out); }},
        {"bus search", true, [](FamilyRig& r, CountingSink&) { int n; return r.Orvane().FindSensors(&n); }},
        {"calibration", true,
         [](FamilyRig& r, CountingSink&) {
             CalibrationData c;
             return r.Orvane().GetCalibration(5, 0, &c);
         }},
        {"descriptors", true, [](FamilyRig& r, CountingSink& out) { return r.Orvane().RetrieveDescriptors(&out); }},
        {"network", true, [](FamilyRig& r, CountingSink& out) { return r.Orvane().RetrieveNetwork(&out); }},
        {"memory dump", true, [](FamilyRig& r, CountingSink& out) { return r.Orvane().MemDump(&out, 1); }},
        {"debug text", true, [](FamilyRig& r, CountingSink& out) { return r.Orvane().GetDebugInfo(&out); }},
        {"log", true, [](FamilyRig& r, CountingSink& out) { return r.Orvane().GetLog(&out); }},
        {"debug reset", true, [](FamilyRig& r, CountingSink&) { return r.Orvane().DebugReset(); }},
    };
    return ops;
}

// The ways a station stops answering properly, from a moment on.
struct Misbehaviour
{
    const char* name;
    std::function<void(FamilyRig&)> start;
};

const Misbehaviour kSilent{"silent", [](FamilyRig& r) { r.Faults().silent = true; }};
const Misbehaviour kBabbling{"babbling", [](FamilyRig& r) { r.Faults().babble = kBabbleRate; }};
// Streams on through an ESC, slowly: a transfer that only an abort ends.
const Misbehaviour kEndless{"ignoring ESC", [](FamilyRig& r) {
                                r.Station().SetBaud(2400);
                                r.Faults().onEscape = EscapeMode::Ignore;
                                if (r.IsOrvane())
                                    static_cast<OrvaneStation&>(r.Station().Protocol()).Model().erasedPages = 400;
                                else
                                    AddGeneratedRecords(&static_cast<SelvioStation&>(r.Station().Protocol()).Model(),
                                                        5000, 60, {2024, 1, 1, 0, 0, 0});
                                r.Faults().latency = 0;
                            }};

// Runs every operation of both families on a connected driver whose station then misbehaves.
void ForEveryOperation(const Misbehaviour& how, const std::function<void(FamilyRig&, const Operation&)>& check)
{
    for (const Operation& op : Operations()) {
        for (bool orvane : {false, true}) {
            if (op.orvaneOnly && !orvane)
                continue;
            FamilyRig rig(orvane);
            SCOPED_TRACE(std::string(rig.Name()) + ", " + op.name + ", " + how.name);
            ASSERT_EQ(0, rig.Driver().Connect());
            how.start(rig);
            check(rig, op);
        }
    }
}

// The main thread's abort, 200 ms into the operation; the operation must end by 500 ms after it.
void AbortsWithinHalfASecond(FamilyRig& rig, const Operation& op)
{
    SimTime abortAt = -1;
    rig.Port().AtTime(rig.Port().Now() + SimMs(200), [&] {
        abortAt = rig.Port().Now();
        rig.Driver().Abort();
    });
    CountingSink out;
    EXPECT_FALSE(op.run(rig, out));
    ASSERT_GE(abortAt, 0) << "ended before the abort";
    EXPECT_LE(rig.Port().Now() - abortAt, kHalfASecond);
}

TEST(DriverAbort, EndsEveryOperationWithinHalfASecondOnASilentStation)
{
    ForEveryOperation(kSilent, AbortsWithinHalfASecond);
}

TEST(DriverAbort, EndsEveryOperationWithinHalfASecondOnABabblingStation)
{
    ForEveryOperation(kBabbling, AbortsWithinHalfASecond);
}

TEST(DriverAbort, EndsTransfersWithinHalfASecondWhenTheStationIgnoresTheEsc)
{
    ForEveryOperation(kEndless, [](FamilyRig& rig, const Operation& op) {
        const std::string name = op.name;
        if (name == "retrieve" || name == "memory dump")
            AbortsWithinHalfASecond(rig, op);
    });
}

// An abort asked before the operation starts is not lost: it ends at once, without a line sent.
TEST(DriverAbort, AskedBeforeTheOperationStartsItEndsItAtOnce)
{
    ForEveryOperation({"answering", [](FamilyRig&) {}}, [](FamilyRig& rig, const Operation& op) {
        rig.Driver().Abort();
        const size_t lines = rig.Commands().size();
        const SimTime start = rig.Port().Now();
        CountingSink out;
        EXPECT_FALSE(op.run(rig, out));
        EXPECT_LE(rig.Port().Now() - start, kHalfASecond);
        EXPECT_EQ(lines, rig.Commands().size());
    });
}

TEST(DriverAbort, ConnectEndsWithinHalfASecondAndNeverOpensThePortForAnEarlierAbort)
{
    for (const Misbehaviour& how : {kSilent, kBabbling}) {
        ForEachFamily([&how](FamilyRig& rig) {
            SCOPED_TRACE(how.name);
            how.start(rig);
            SimTime abortAt = -1;
            rig.Port().AtTime(SimMs(700), [&] {
                abortAt = rig.Port().Now();
                rig.Driver().Abort();
            });
            EXPECT_EQ(1, rig.Driver().Connect());
            ASSERT_GE(abortAt, 0);
            EXPECT_LE(rig.Port().Now() - abortAt, kHalfASecond);
            EXPECT_FALSE(rig.Port().IsOpen());
        });
    }
    ForEachFamily([](FamilyRig& rig) {
        rig.Driver().Abort();
        EXPECT_EQ(1, rig.Driver().Connect());
        EXPECT_FALSE(rig.Port().IsOpen());
        EXPECT_EQ("", rig.Station().GetTranscript().bytes);
        rig.Driver().ClearAbort();
        EXPECT_EQ(0, rig.Driver().Connect());
    });
}

// A program retrieval stopped while the station goes on sending its image, whose bytes hold
// prompt characters and digits: no prompt is looked for in them, so while they come every
// command fails rather than take them for its answer, and once the line is quiet commands get
// their own answers again.
TEST(DriverAbort, NoCommandTakesTheRestOfAStoppedProgramForItsAnswer)
{
    ForEachFamily([](FamilyRig& rig) {
        std::string body;
        for (int i = 0; i < 6000; ++i)
            body += "*#1\r\n"[i % 5];
        if (rig.IsOrvane())
            static_cast<OrvaneStation&>(rig.Station().Protocol()).Model().program = MakeOrvaneProgram(body);
        else
            static_cast<SelvioStation&>(rig.Station().Protocol()).Model().program = body;
        ASSERT_EQ(0, rig.Driver().Connect());
        rig.Station().SetBaud(9600); // the image takes over 6 s
        rig.Port().AtTime(rig.Port().Now() + SimMs(500), [&rig] { rig.Driver().Abort(); });
        CountingSink out;
        int status = -1;
        EXPECT_FALSE(rig.Driver().RetrieveProgram(&out, &status));
        const SimTime imageEnd = rig.Port().Now() + SimMs(6000);
        rig.Driver().ClearAbort(); // as the manager does for the next request
        bool answered = false;
        for (int tries = 0; tries < 10 && !answered; ++tries) {
            int count = -1;
            answered = rig.Driver().GetNumInputs(&count);
            if (answered) {
                EXPECT_EQ(2, count);
                EXPECT_GT(rig.Port().Now(), imageEnd - SimMs(1000));
            }
        }
        EXPECT_TRUE(answered);
    });
}

// Without an abort, every wait for an answer, a prompt, a length, a handshake or a copied text
// ends on its own on a station that sends bytes for ever, and keeps nothing of them.
TEST(DriverBabble, EveryReadEndsOnItsOwn)
{
    ForEveryOperation(kBabbling, [](FamilyRig& rig, const Operation& op) {
        const std::string name = op.name;
        if (name == "retrieve" || name == "memory dump" || name == "network")
            return; // streams of any length: the user's abort ends them
        const SimTime start = rig.Port().Now();
        CountingSink out;
        EXPECT_FALSE(op.run(rig, out));
        EXPECT_LE(rig.Port().Now() - start, SimMs(2 * TEXT_LIMIT_MS));
        EXPECT_LE(out.bytes, MAX_COPY);
    });
    ForEachFamily([](FamilyRig& rig) {
        rig.Faults().babble = kBabbleRate;
        EXPECT_EQ(1, rig.Driver().Connect());
        EXPECT_LE(rig.Port().Now(), SimMs(2 * TEXT_LIMIT_MS));
    });
}

// However the link misbehaves, disconnecting takes about half a second at most, and a station
// that answers is still told EXIT, also when the driver has lost step with it.
TEST(DriverDisconnect, IsBoundedWhateverTheLinkDoes)
{
    const Misbehaviour answering{"answering", [](FamilyRig&) {}};
    const Misbehaviour gone{"gone", [](FamilyRig& r) { r.Faults().dropAfter = r.Station().Sent(); }};
    for (const Misbehaviour& how : {answering, kSilent, kBabbling, gone}) {
        for (bool inStep : {true, false}) {
            ForEachFamily([&](FamilyRig& rig) {
                SCOPED_TRACE(std::string(how.name) + (inStep ? ", in step" : ", out of step"));
                ASSERT_EQ(0, rig.Driver().Connect());
                if (!inStep) {
                    rig.Faults().replies["NINPUTS"] = std::nullopt;
                    int n;
                    EXPECT_FALSE(rig.Driver().GetNumInputs(&n));
                    rig.Faults().replies.clear();
                }
                how.start(rig);
                const SimTime start = rig.Port().Now();
                EXPECT_EQ(1, rig.Driver().Disconnect());
                EXPECT_LE(rig.Port().Now() - start, SimMs(550));
                EXPECT_FALSE(rig.Port().IsOpen());
                if (&how == &answering) {
                    EXPECT_EQ("EXIT", rig.Commands().back());
                }
            });
        }
    }
}

// A port that refuses every write once the upload has begun.
class RefusingPort : public SimPort
{
public:
    using SimPort::SimPort;
    int Writev(const char* buf, int len) override
    {
        if (m_refusing) {
            ++refused;
            return 0;
        }
        m_refusing = std::string(buf, len) == "LOADP\r";
        return SimPort::Writev(buf, len);
    }
    int refused = 0;

private:
    bool m_refusing = false;
};

TEST(DriverUpload, StopsAtTheFirstWriteTheLinkRefuses)
{
    for (bool orvane : {false, true}) {
        FamilyRig rig(orvane);
        SCOPED_TRACE(rig.Name());
        RefusingPort port(rig.Station());
        std::unique_ptr<DataloggerInterface, void (*)(DataloggerInterface*)> driver(
            orvane ? static_cast<DataloggerInterface*>(new DataloggerOrvane(&port, port.GetClock()))
                   : new DataloggerSelvio(&port, port.GetClock()),
            [](DataloggerInterface* d) { d->Release(); });
        ASSERT_EQ(0, driver->Connect());
        StringInStream in(std::string(10000, 'P'));
        int status = -1;
        EXPECT_FALSE(driver->SendProgram(&in, &status));
        EXPECT_EQ(UPLOAD_NO_ANSWER, status);
        EXPECT_EQ(1, port.refused);
    }
}

// A Selvio retrieval whose item code is damaged on the line: the end code the decoder then sees
// is not followed by the prompt, so the retrieval fails and keeps the records before it.
TEST(SelvioRetrieveEnd, ADamagedItemCodeFailsAndKeepsTheRecordsBefore)
{
    FamilyRig rig(false);
    SelvioModel& m = static_cast<SelvioStation&>(rig.Station().Protocol()).Model();
    const size_t record = EncodeSelvioRecord(m.records[0]).size();
    rig.Faults().damageAt = static_cast<int64_t>(1 + m.header.size() + 1 + 20 * record); // record 20's start code
    ASSERT_EQ(0, rig.Driver().Connect());
    StringOutStream out;
    EXPECT_FALSE(rig.Driver().RetrieveData(&out, true, 1));
    EXPECT_EQ(20, std::count(out.text.begin(), out.text.end(), '\n') - 1);
    rig.Faults().damageAt = -1;
    int count = 0;
    EXPECT_TRUE(rig.Driver().GetNumInputs(&count)); // the next command finds the line again
    EXPECT_EQ(2, count);
}

TEST(SelvioRetrieveEnd, TheEndCodeCountsOnlyWithThePromptAfterIt)
{
    FamilyRig rig(false);
    ASSERT_EQ(0, rig.Driver().Connect());
    StringOutStream whole;
    EXPECT_TRUE(rig.Driver().RetrieveData(&whole, true, 1));
    SelvioModel& m = static_cast<SelvioStation&>(rig.Station().Protocol()).Model();
    std::string stream = "\r" + m.header + "\r";
    for (const SelvioRecord& r : m.records)
        stream += EncodeSelvioRecord(r);
    // The link goes right after the end code: the wake-up prompt, the stream, the end code.
    rig.Faults().dropAfter = rig.Station().Sent() + 1 + static_cast<int64_t>(stream.size()) + 1;
    StringOutStream cut;
    EXPECT_FALSE(rig.Driver().RetrieveData(&cut, true, 1));
    EXPECT_EQ(whole.text, cut.text);
}

// The upload handshake waits a few seconds at most.
TEST(OrvaneUploadHandshake, WaitsAFewSecondsAtMost)
{
    FamilyRig rig(true);
    static_cast<OrvaneStation&>(rig.Station().Protocol()).Model().loadpHandshake = false;
    ASSERT_EQ(0, rig.Driver().Connect());
    StringInStream in(rig.Image());
    int status = -1;
    const SimTime start = rig.Port().Now();
    EXPECT_FALSE(rig.Driver().SendProgram(&in, &status));
    EXPECT_EQ(UPLOAD_NO_ANSWER, status);
    EXPECT_LE(rig.Port().Now() - start, SimMs(5500));
}

} // namespace
