#include "ports/comport.h"
#include "ports/modemcustom.h"
#include "ptypair.h"
#include "ptyresponder.h"
#include "scriptedport.h"
#include "simmodem.h"
#include "virtualclock.h"

#include <boost/make_shared.hpp>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

const std::string kDump =
    "\nInit:ATZ\r\nConf:ATE1Q0M1X1V1S6=3\r\nHangup:ATH0\r\nAnswer:ATA\r\nDial:ATD\nDial Suffix:\r\nOkay: OK"
    "\nConnect: CONNECT\nError: ERROR\nBusy: BUSY\nVoice: VOICE\nNoCarrier: NO CARRIER\nNoDialTone: NO DIAL"
    "\nRing: RING";
const std::string kOpening = "Abriendo conexión\n" + kDump + "Procesando comando ATZ\r\n";
const std::string kSequence = "ATZ\rATZ\rATE1Q0M1X1V1S6=3\rATD600123456\r";

std::string Stdout(const std::function<void()>& run)
{
    testing::internal::CaptureStdout();
    run();
    return testing::internal::GetCapturedStdout();
}

// What reaches the console while run writes, before anything else flushes standard output.
std::string ConsoleAtOnce(const std::function<void()>& run)
{
    std::fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0)
        return "no pipe";
    const int console = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    run();
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        got.append(buf, static_cast<size_t>(n));
    // Whatever stayed in the buffer is dropped, not shown in the test's own output.
    std::fflush(stdout);
    dup2(console, STDOUT_FILENO);
    close(console);
    close(fds[1]);
    close(fds[0]);
    return got;
}

// A modem on a scripted serial line with the simulated modem at the far end, in virtual time.
struct Rig
{
    explicit Rig(const ModemDescription& description = ModemDescription()) : modem(port, description, clock)
    {
        sim.AttachTo(*port);
        modem.m_phoneNumber = "600123456";
        modem.m_dial = true;
    }
    int Open()
    {
        int result = 0;
        out = Stdout([&] { result = modem.Open(); });
        return result;
    }

    VirtualClock clock;
    boost::shared_ptr<ScriptedPort> port = boost::make_shared<ScriptedPort>(&clock, 2500);
    SimModem sim;
    CustomModem modem;
    std::string out;
};

// How Open ends after setUp has shaped the modem, the line or the settings.
struct OpenCase
{
    const char* name;
    std::function<void(Rig&)> setUp;
    int result;
    std::string written;
    std::string out;
    int64_t waited;
};

void ExpectOpen(const OpenCase& c)
{
    SCOPED_TRACE(c.name);
    Rig rig;
    c.setUp(rig);
    EXPECT_EQ(rig.Open(), c.result);
    EXPECT_EQ(rig.port->Written(), c.written);
    EXPECT_EQ(rig.out, c.out);
    EXPECT_EQ(rig.clock.NowMs(), c.waited);
    EXPECT_EQ(rig.port->IsOpen(), c.result == 1);
}

}

TEST(CustomModem, ResetsInitialisesAndDialsUntilTheCarrierComes)
{
    Rig rig;
    rig.sim.onData = [](const std::string& bytes) { return "<" + bytes + ">"; };
    EXPECT_EQ(rig.Open(), 1);
    EXPECT_EQ(rig.port->Written(), kSequence);
    EXPECT_EQ(rig.out, kOpening);
    EXPECT_EQ(rig.clock.NowMs(), 0);
    EXPECT_TRUE(rig.modem.IsCarrierDetected());

    // The carrier was up right after the echo, so the answer is left to the reader; then the
    // data passes unchanged.
    char buf[16];
    ASSERT_EQ(rig.modem.Readv(buf, 11), 11);
    EXPECT_EQ(std::string(buf, 11), "\r\nCONNECT\r\n");
    EXPECT_EQ(rig.modem.Writev("\x00\xff", 2), 2);
    ASSERT_EQ(rig.modem.Readv(buf, 4), 4);
    EXPECT_EQ(std::string(buf, 4), std::string("<\x00\xff>", 4));
}

TEST(CustomModem, GoesOnOnlyWhenTheResetIsAnsweredOk)
{
    const OpenCase cases[] = {
        {"echo and OK", [](Rig&) {}, 1, kSequence, kOpening, 0},
        {"OK alone", [](Rig& r) { r.sim.echo = false; }, 1, kSequence, kOpening, 0},
        {"ERROR", [](Rig& r) { r.sim.resetReply = SimModem::Reply::Error; }, -1, "ATZ\r", kOpening, 0},
        {"silence", [](Rig& r) { r.sim.powered = false; }, -1, "ATZ\r", kOpening, 2500},
        {"port does not open", [](Rig& r) { r.port->openResult = -1; }, -1, "", "Error al abrir puerto\n", 0},
    };
    for (const OpenCase& c : cases)
        ExpectOpen(c);
}

TEST(CustomModem, DialEndsOnCarrierNoCarrierOrTimeout)
{
    auto answer = [](SimModem::DialOutcome outcome) { return [outcome](Rig& r) { r.sim.dialOutcome = outcome; }; };
    const OpenCase cases[] = {
        {"carrier", answer(SimModem::DialOutcome::Connect), 1, kSequence, kOpening, 0},
        {"no carrier", answer(SimModem::DialOutcome::NoCarrier), -1, kSequence, kOpening + "NO CARRIER\n", 0},
        // BUSY is not looked for: the dial waits out its time.
        {"busy", answer(SimModem::DialOutcome::Busy), -1, kSequence, kOpening + "\nTimeout.", 60000},
        {"silence", answer(SimModem::DialOutcome::Silence), -1, kSequence, kOpening + "\nTimeout.", 60000},
        {"no number", [](Rig& r) { r.modem.m_dial = false; }, -1, "ATZ\rATZ\rATE1Q0M1X1V1S6=3\r", kOpening, 0},
    };
    for (const OpenCase& c : cases)
        ExpectOpen(c);
}

TEST(CustomModem, AbortFromAnotherThreadStopsTheDial)
{
    Rig rig;
    rig.sim.dialOutcome = SimModem::DialOutcome::Silence;
    std::promise<void> dialling, aborted;
    std::thread user([&] {
        dialling.get_future().wait();
        rig.modem.Abort();
        aborted.set_value();
    });
    bool asked = false;
    rig.port->onIdle = [&] {
        if (asked || rig.port->Written().find("ATD") == std::string::npos)
            return;
        asked = true;
        dialling.set_value();
        aborted.get_future().wait();
    };
    EXPECT_EQ(rig.Open(), -1);
    user.join();
    EXPECT_EQ(rig.out, kOpening + "\nAbortando...\nAbortado.");
    EXPECT_EQ(rig.clock.NowMs(), 2500); // the line that was being read when the abort came
    EXPECT_FALSE(rig.port->IsOpen());
}

TEST(CustomModem, AbortDuringTheInitialisationIsNotForgottenWhenDialling)
{
    Rig rig;
    const auto hear = rig.port->onWrite;
    rig.port->onWrite = [&](const std::string& bytes) {
        if (bytes.compare(0, 4, "ATE1") == 0)
            rig.modem.Abort();
        hear(bytes);
    };
    EXPECT_EQ(rig.Open(), -1);
    EXPECT_EQ(rig.port->Written(), "ATZ\rATZ\rATE1Q0M1X1V1S6=3\r");
    EXPECT_EQ(rig.out, kOpening + "\nAbortando...\nAbortado.");
    EXPECT_FALSE(rig.port->IsOpen());

    // The next attempt starts afresh.
    rig.port->onWrite = hear;
    EXPECT_EQ(rig.Open(), 1);
}

TEST(CustomModem, ProgressReachesTheConsoleAsItIsWritten)
{
    // Texts that end without a line end must not wait in the buffer for the next line.
    struct Case { const char* name; std::function<void(Rig&)> run; std::string out; };
    const Case cases[] = {
        {"abort", [](Rig& r) { r.modem.Abort(); }, "\nAbortando..."},
        {"dial timeout", [](Rig& r) {
             r.sim.dialOutcome = SimModem::DialOutcome::Silence;
             r.modem.Open();
         }, kOpening + "\nTimeout."},
    };
    for (const Case& c : cases) {
        Rig rig;
        EXPECT_EQ(ConsoleAtOnce([&] { c.run(rig); }), c.out) << c.name;
    }
}

TEST(CustomModem, AnEmptyAnswerPatternNeverMatches)
{
    ModemDescription noOk;
    noOk.m_ok = "";
    Rig withoutOk(noOk);
    EXPECT_EQ(withoutOk.Open(), -1);
    EXPECT_EQ(withoutOk.port->Written(), "ATZ\r");

    ModemDescription noNoCarrier;
    noNoCarrier.m_noCarrier = "";
    Rig withoutNoCarrier(noNoCarrier);
    EXPECT_EQ(withoutNoCarrier.Open(), 1);
}

TEST(CustomModem, HangsUpWithGuardTimesAroundTheEscape)
{
    Rig rig;
    ASSERT_EQ(rig.Open(), 1);
    rig.port->ClearEvents();
    int result = -1;
    Stdout([&] { result = rig.modem.Close(); });
    EXPECT_EQ(result, 0);
    const std::vector<std::string> expected = {"sleep:1000", "write:+++", "sleep:1000", "write:ATH0\r", "sleep:1000", "close"};
    EXPECT_EQ(rig.port->Events(), expected);
    EXPECT_FALSE(rig.sim.Carrier());
    const std::vector<std::string> heard = {"ATZ", "ATZ", "ATE1Q0M1X1V1S6=3", "ATD600123456", "+++", "ATH0"};
    EXPECT_EQ(rig.sim.Commands(), heard);
}

TEST(ModemDescription, DumpListsCommandsAndAnswers)
{
    EXPECT_EQ(Stdout([] { ModemDescription().Dump(); }), kDump);

    ModemDescription bare;
    bare.m_init = {"AT&F\r"};
    bare.m_answer.clear();
    bare.m_hangup.clear();
    bare.m_dialPrefix = "ATDT";
    bare.m_ok = "";
    EXPECT_EQ(Stdout([&] { bare.Dump(); }),
              "\nInit:AT&F\r\nDial:ATDT\nDial Suffix:\r\nOkay: \nConnect: CONNECT\nError: ERROR\nBusy: BUSY"
              "\nVoice: VOICE\nNoCarrier: NO CARRIER\nNoDialTone: NO DIAL\nRing: RING");
}

namespace {

// A modem, with its number set, on the serial line of a pseudo-terminal.
std::unique_ptr<CustomModem> ModemOnLine(const PtyPair& pty, int timeoutMs)
{
    SerialSettings settings(pty.SlaveName(), 0);
    settings.m_timeout = timeoutMs;
    std::unique_ptr<CustomModem> modem(new CustomModem(boost::make_shared<ComPort>(settings), ModemDescription()));
    modem->m_phoneNumber = "600123456";
    modem->m_dial = true;
    return modem;
}

} // namespace

TEST(CustomModem, TalksToAModemOnASerialDevice)
{
    PtyPair pty;
    SimModem sim;
    sim.dialOutcome = SimModem::DialOutcome::NoCarrier;
    PtyResponder responder(pty, [&](const std::string& bytes) { return sim.Hear(bytes); });
    const auto modem = ModemOnLine(pty, 500);
    int result = 0;
    const std::string out = Stdout([&] { result = modem->Open(); });
    responder.Stop();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(out, kOpening + "NO CARRIER\n");
    const std::vector<std::string> heard = {"ATZ", "ATZ", "ATE1Q0M1X1V1S6=3", "ATD600123456"};
    EXPECT_EQ(sim.Commands(), heard);
}

TEST(CustomModem, AnAbortBeforeOpenEndsThatOpenOnly)
{
    Rig rig;
    std::string out = Stdout([&] { rig.modem.Abort(); });
    EXPECT_EQ(rig.Open(), -1);
    EXPECT_EQ(rig.port->Written(), "ATZ\r"); // the reset's answer is not waited for
    EXPECT_EQ(out + rig.out, "\nAbortando..." + kOpening + "\nAbortado.");
    EXPECT_EQ(rig.clock.NowMs(), 0);
    EXPECT_FALSE(rig.port->IsOpen());
    EXPECT_EQ(rig.Open(), 1);
}

// An abort on the running link that no dial took (a cancelled command) is forgotten with
// ClearAbort, so the next Open dials again.
TEST(CustomModem, AnAbortClearedAfterItsRequestDoesNotFailTheNextOpen)
{
    Rig rig;
    ASSERT_EQ(rig.Open(), 1);
    const std::string out = Stdout([&] {
        rig.modem.Abort();
        rig.modem.Abort(); // passed on again by a driver: no second notice
        rig.modem.ClearAbort();
        rig.modem.Close();
    });
    EXPECT_EQ(out.find("\nAbortando..."), out.rfind("\nAbortando..."));
    EXPECT_EQ(rig.Open(), 1);
}

namespace {

// A modem that sends bytes without end: chunks of `bytes` (as long as the line takes to carry
// them) each time the line runs dry, up to `limit` bytes so that a test never hangs.
void Babble(Rig& rig, const std::string& bytes, size_t limit, size_t* sent)
{
    rig.port->onIdle = [&rig, bytes, limit, sent] {
        if (*sent >= limit)
            return;
        rig.port->Deliver(bytes);
        *sent += bytes.size();
        rig.clock.Advance(static_cast<int>(bytes.size())); // about 9600 baud
    };
}

} // namespace

TEST(CustomModem, ALineEndsAtALengthNoAnswerReaches)
{
    struct Case { const char* name; std::string babble; };
    const Case cases[] = {
        {"bytes without a line end", std::string(64, 'x')},
        {"line ends only", std::string(32, '\r') + std::string(32, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        size_t sent = 0;
        Babble(rig, c.babble, 1 << 20, &sent);
        ASSERT_EQ(rig.port->Open(), 0);
        std::string line;
        rig.modem.ReadLine(&line);
        EXPECT_LE(line.size(), 1024u);
        EXPECT_LT(sent, 4096u) << "the reader kept on reading";
    }
}

TEST(CustomModem, ABabblingModemCannotHoldTheDialPastItsTime)
{
    Rig rig;
    rig.sim.dialOutcome = SimModem::DialOutcome::Silence;
    size_t sent = 0;
    const auto hear = rig.port->onWrite;
    rig.port->onWrite = [&](const std::string& bytes) {
        hear(bytes);
        if (bytes.compare(0, 3, "ATD") == 0) // from the dial on, a line that never ends
            Babble(rig, std::string(64, 'x'), 10 << 20, &sent);
    };
    EXPECT_EQ(rig.Open(), -1);
    EXPECT_EQ(rig.out, kOpening + "\nTimeout.");
    EXPECT_GE(rig.clock.NowMs(), 60000);
    EXPECT_LT(rig.clock.NowMs(), 61000);
}

TEST(CustomModem, AbortEndsTheWaitOfTheSerialLineUnderIt)
{
    using namespace std::chrono;
    PtyPair pty;
    std::promise<void> heard;
    bool once = false;
    // A modem that hears the reset and never answers.
    PtyResponder responder(pty, [&](const std::string&) {
        if (!once) {
            once = true;
            heard.set_value();
        }
        return std::string();
    });
    const auto modem = ModemOnLine(pty, 30000);
    int result = 0;
    const auto start = steady_clock::now();
    const std::string out = Stdout([&] {
        std::thread worker([&] { result = modem->Open(); });
        if (heard.get_future().wait_for(seconds(10)) == std::future_status::ready)
            modem->Abort();
        worker.join();
    });
    responder.Stop();
    EXPECT_EQ(result, -1);
    EXPECT_LT(duration_cast<milliseconds>(steady_clock::now() - start).count(), 15000)
        << "the reset's answer was waited for in full";
    // The abort came while the reset's answer was awaited.
    EXPECT_EQ(out, "Abriendo conexión\n" + kDump + "\nAbortando...Procesando comando ATZ\r\n\nAbortado.");
}
