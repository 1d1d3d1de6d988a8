/*
 * Exercises OrvaneManager's worker thread and queue over a FakeOrvane and a RecordingSink: queue
 * capacity, refusals outside a connection, disconnect and destruction running the queue, Abort,
 * Shutdown with FinishDisconnect, WhileIdle, and which sink each answer goes to. Tests steer the
 * worker through the fake: HoldIn names an operation in which the worker's call stops, WaitHeld
 * waits until it has stopped there, and Resume lets it go on. FillQueue uses this to keep a Reset
 * running with five requests waiting behind it. ResumeDuring resumes from a helper thread while
 * the main thread sits in a call that blocks until the worker is done. Sink texts count from
 * CONNECTED at index 0.
 */
#include "dtlgmanager/dtlgmanager.h"
#include "fakedatalogger.h"
#include "responsesink.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Texts = std::vector<std::string>;

class ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitConsoleToolkit();
        // Each test gets a new manager over the fixture's driver and sink.
        manager = std::make_unique<OrvaneManager>(&sink, &driver);
    }

    void ConnectAndWait()
    {
        // These helpers use ASSERT, which leaves only the helper, so callers wrap them in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(manager->Connect());
        ASSERT_TRUE(sink.WaitFor(1));
        ASSERT_EQ(sink.Texts()[0], "CONNECTED");
    }

    // Connects, holds the worker inside a Reset and fills the queue behind it with five
    // requests made by request(1) to request(5).
    template <class Request> void FillQueue(Request request)
    {
        ConnectAndWait();
        // The hold must be set before the Reset is queued, or the worker could finish it before
        // the requests are added.
        driver.HoldIn("Reset");
        ASSERT_TRUE(manager->Reset());
        // Once the worker is inside Reset, the five requests below can only wait in the queue.
        ASSERT_TRUE(driver.WaitHeld());
        for (long n = 1; n <= 5; ++n)
            ASSERT_TRUE(request(n)) << n;
    }

    // Runs action on the main thread while a helper lets the held operation go a moment later:
    // for the calls that block until the worker has finished.
    template <class Action> void ResumeDuring(Action action)
    {
        // The helper starts its delay only after action is about to run; the 20 ms is the time
        // allowed for action to block before the resume.
        std::atomic<bool> started(false);
        std::thread helper([&] {
            while (!started)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            driver.Resume();
        });
        started = true;
        action();
        // Joining before returning is needed because the helper uses started and driver by
        // reference.
        helper.join();
    }

    FakeOrvane driver;
    RecordingSink sink;
    // Declared after driver and sink, so it is destroyed first; its destructor joins the worker,
    // which still uses both.
    std::unique_ptr<OrvaneManager> manager;
};

TEST_F(ManagerTest, OneRunsFiveWaitTheSixthIsRefusedAndAnswersComeInOrder)
{
    ASSERT_NO_FATAL_FAILURE(FillQueue([&](long channel) { return manager->GetInputValue(channel); }));
    // One running and five waiting fill the queue: the sixth is refused at once, with no answer
    // and no driver call.
    EXPECT_FALSE(manager->GetInputValue(6));

    driver.Resume();
    // Seven answers: CONNECTED, DONE for the Reset, then the five input values in order of
    // request.
    ASSERT_TRUE(sink.WaitFor(7));
    const Texts expected{"CONNECTED", "DONE", "INPUT_VALUE 21.5", "INPUT_VALUE 21.5", "INPUT_VALUE 21.5",
                         "INPUT_VALUE 21.5", "INPUT_VALUE 21.5"};
    EXPECT_EQ(sink.Texts(), expected);
    const Texts calls{"Connect()", "Reset()", "GetInputValue(1)", "GetInputValue(2)", "GetInputValue(3)",
                      "GetInputValue(4)", "GetInputValue(5)"};
    EXPECT_EQ(driver.Calls(), calls);

    // Room again once the worker has taken them.
    EXPECT_TRUE(manager->Erase());
    ASSERT_TRUE(sink.WaitFor(8));
    EXPECT_EQ(sink.Texts().back(), "DONE");
}

TEST_F(ManagerTest, RequestsBeforeConnectAndAfterDisconnectAreRefusedSilently)
{
    // Before Connect, requests and Disconnect are refused and produce no answer.
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_FALSE(manager->GetNumInputs());
    EXPECT_FALSE(manager->Disconnect());
    ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
    EXPECT_TRUE(manager->IsConnected());
    EXPECT_FALSE(manager->Connect()); // one worker per connection
    EXPECT_TRUE(manager->Disconnect());
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_FALSE(manager->GetNumInputs());
    EXPECT_FALSE(manager->Disconnect());
    ASSERT_TRUE(sink.WaitFor(2));
    // Destroying the manager first ensures no answer can still arrive after the texts are read.
    manager.reset();
    EXPECT_EQ(sink.Texts(), (Texts{"CONNECTED", "DISCONNECTED"}));
    EXPECT_EQ(driver.Calls(), (Texts{"Connect()", "Disconnect()"}));
}

TEST_F(ManagerTest, DisconnectRunsTheWaitingCommandsThenAnswersOnce)
{
    ASSERT_NO_FATAL_FAILURE(FillQueue([&](long channel) { return manager->GetInputName(channel); }));

    // The queue is full, yet the disconnect still joins it.
    ResumeDuring([&] { EXPECT_TRUE(manager->Disconnect()); });
    EXPECT_FALSE(manager->IsConnected());
    sink.Drain();
    // Eight answers: CONNECTED, DONE, five names and one DISCONNECTED.
    ASSERT_EQ(sink.Count(), 8u);
    const Texts calls{"Connect()", "Reset()", "GetInputName(1)", "GetInputName(2)", "GetInputName(3)",
                      "GetInputName(4)", "GetInputName(5)", "Disconnect()"};
    EXPECT_EQ(driver.Calls(), calls);
    EXPECT_EQ(sink.Texts()[1], "DONE");
    EXPECT_EQ(sink.Texts()[6], "INPUT_NAME string:Temp\u00B0");
    EXPECT_EQ(sink.Texts()[7], "DISCONNECTED");
}

TEST_F(ManagerTest, AFailedConnectAnswersErrorAndRefusesRequestsUntilTheNextConnect)
{
    driver.Fail("Connect");
    driver.HoldIn("Connect");
    ASSERT_TRUE(manager->Connect());
    ASSERT_TRUE(driver.WaitHeld());
    // Accepted while connecting: answered, never run.
    EXPECT_TRUE(manager->GetNumInputs());
    driver.Resume();
    ASSERT_TRUE(sink.WaitFor(2));
    EXPECT_EQ(sink.Texts(), (Texts{"ERROR", "ERROR"}));

    // After a failed connect, requests are refused as if no connect had been made.
    EXPECT_FALSE(manager->GetNumInputs());
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_FALSE(manager->GetNumInputs());

    // The next connection starts from an empty queue.
    driver.Fail("Connect", false);
    ASSERT_TRUE(manager->Connect());
    ASSERT_TRUE(sink.WaitFor(3));
    EXPECT_EQ(sink.Texts()[2], "CONNECTED");
    ASSERT_TRUE(sink.WaitForIdle());
    // Only the two connects reached the driver: the request accepted during the failed connect was
    // not carried into the new connection.
    EXPECT_EQ(driver.Calls(), (Texts{"Connect()", "Connect()"}));
}

TEST_F(ManagerTest, AbortReachesTheDriverAtOnceWhileTheWorkerIsBusy)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
    FakeFile out;
    // The transfer is held so that the abort arrives while the worker is busy with it and a second
    // request waits behind it.
    driver.HoldIn("RetrieveData");
    ASSERT_TRUE(manager->RetrieveData(&out, false));
    ASSERT_TRUE(manager->GetProgramStatus());
    ASSERT_TRUE(driver.WaitHeld());

    manager->Abort();
    // The abort is seen by the driver on the caller's thread, while the worker is still held.
    EXPECT_EQ(driver.Calls().at(2), "Abort(busy)");
    ASSERT_TRUE(sink.WaitFor(3));
    // The aborted transfer fails; the command that waited behind it still runs and answers,
    // aborted too: the abort was asked while it waited.
    EXPECT_EQ(sink.Texts()[1], "ERROR");
    EXPECT_EQ(sink.Texts()[2], "ERROR");
    // The waiting GetProgramStatus still reaches the driver after the aborted transfer, yet
    // answers ERROR.
    EXPECT_EQ(driver.Calls().at(3), "GetProgramStatus()");

    // A request made after the abort starts without it.
    ASSERT_TRUE(manager->GetProgramStatus());
    ASSERT_TRUE(sink.WaitFor(4));
    EXPECT_EQ(sink.Texts()[3], "PROGRAM_STATUS long:2");
}

TEST_F(ManagerTest, DestroyingTheManagerWithAFullQueueRunsItAndJoinsTheWorker)
{
    ASSERT_NO_FATAL_FAILURE(FillQueue([&](long) { return manager->GetNumInputs(); }));

    // The destructor blocks until the worker has run all five waiting requests and disconnected.
    ResumeDuring([&] { manager.reset(); });
    ASSERT_TRUE(sink.WaitFor(8));
    EXPECT_EQ(sink.Texts()[1], "DONE");
    EXPECT_EQ(sink.Texts()[6], "NUM_INPUTS long:3");
    EXPECT_EQ(sink.Texts()[7], "DISCONNECTED");
    // After the last of the five waiting GetNumInputs, the final driver call is the disconnect.
    EXPECT_EQ(driver.Calls().back(), "Disconnect()");
}

TEST_F(ManagerTest, DestroyingTheManagerWhileItConnectsWaitsForTheWorker)
{
    driver.HoldIn("Connect");
    ASSERT_TRUE(manager->Connect());
    ASSERT_TRUE(driver.WaitHeld());
    // Destroying mid-connect waits for the connect to finish; the connection is still answered
    // CONNECTED before DISCONNECTED.
    ResumeDuring([&] { manager.reset(); });
    ASSERT_TRUE(sink.WaitFor(2));
    EXPECT_EQ(sink.Texts(), (Texts{"CONNECTED", "DISCONNECTED"}));
}

// The window's way out: nothing it does waits on the link.
TEST_F(ManagerTest, ShutdownAbortsTheRunningCommandAndAnswersTheWaitingOnesUnrun)
{
    ASSERT_NO_FATAL_FAILURE(FillQueue([&](long channel) { return manager->GetInputValue(channel); }));
    // Shutdown returns without waiting for the worker; from here the manager counts as not
    // connected and refuses requests.
    manager->Shutdown();
    EXPECT_FALSE(manager->IsConnected());
    EXPECT_FALSE(manager->Erase());
    ASSERT_TRUE(sink.WaitFor(7));
    const Texts answers = sink.Texts();
    // The seven answers are CONNECTED and six ERRORs.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "ERROR"), 6) << "five unrun, one aborted";

    bool ended = false;
    // Polls FinishDisconnect in 20 ms steps, up to 10 s in all, until the worker has ended.
    for (int i = 0; i < 500 && !ended; ++i)
        ended = manager->FinishDisconnect(std::chrono::milliseconds(20));
    ASSERT_TRUE(ended);
    ASSERT_TRUE(sink.WaitFor(8));
    EXPECT_EQ(sink.Texts().back(), "DISCONNECTED");
    // None of the five waiting GetInputValue requests reached the driver.
    EXPECT_EQ(driver.Calls(), (Texts{"Connect()", "Reset()", "Abort(busy)", "Disconnect()"}));
    // Once ended, further calls return true at once and post no second DISCONNECTED.
    EXPECT_TRUE(manager->FinishDisconnect(std::chrono::milliseconds(0)));
    sink.Drain();
    EXPECT_EQ(sink.Count(), 8u) << "one DISCONNECTED only";
}

TEST_F(ManagerTest, ShutdownReturnsAtOnceWhileTheDriverIgnoresTheAbort)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
    // The false argument keeps the hold in place through the abort, so the worker is still in
    // Erase when Shutdown returns.
    driver.HoldIn("Erase", false);
    ASSERT_TRUE(manager->Erase());
    ASSERT_TRUE(driver.WaitHeld());

    manager->Shutdown();
    EXPECT_TRUE(driver.Held());
    // A zero wait reports that the worker has not ended yet, without blocking.
    EXPECT_FALSE(manager->FinishDisconnect(std::chrono::milliseconds(0)));
    EXPECT_FALSE(manager->IsConnected());

    driver.Resume();
    // Once released, the worker finishes Erase with ERROR, since the abort still stands, and then
    // disconnects.
    EXPECT_TRUE(manager->FinishDisconnect(std::chrono::seconds(10)));
    ASSERT_TRUE(sink.WaitFor(3));
    EXPECT_EQ(sink.Texts(), (Texts{"CONNECTED", "ERROR", "DISCONNECTED"})) << "it heeds the abort at last";
    EXPECT_EQ(driver.Calls().back(), "Disconnect()");
}

// The window ends a connection from several places (Desconectar, closing, destroying): a
// second Shutdown before the worker has taken the exit must leave the exit in place.
TEST_F(ManagerTest, ASecondShutdownWhileTheWorkerIsBusyStillEndsIt)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
    driver.HoldIn("Erase", false);
    ASSERT_TRUE(manager->Erase());
    ASSERT_TRUE(driver.WaitHeld());
    manager->Shutdown();
    manager->Shutdown();
    driver.Resume();
    ASSERT_TRUE(manager->FinishDisconnect(std::chrono::seconds(10)));
    // A single abort reaches the driver, and the disconnect still runs after the second Shutdown.
    EXPECT_EQ(driver.Calls(), (Texts{"Connect()", "Erase()", "Abort(busy)", "Disconnect()"}));
    ASSERT_TRUE(sink.WaitFor(3));
    EXPECT_EQ(sink.Texts(), (Texts{"CONNECTED", "ERROR", "DISCONNECTED"}));
}

// Connecting and ending in a loop, the worker caught at any point of its life.
TEST_F(ManagerTest, ConnectingAndEndingOverAndOverNeverLeavesTheWorkerRunning)
{
    // Connect is only accepted once the previous worker has ended, so every round also checks that
    // the last round's worker is gone.
    for (int round = 0; round < 300; ++round) {
        ASSERT_TRUE(manager->Connect()) << round;
        // Every third round leaves a request queued, and every other round yields so the worker
        // may get further before Shutdown.
        if (round % 3 == 0)
            manager->GetNumInputs();
        if (round % 2 == 0)
            std::this_thread::yield();
        manager->Shutdown();
        manager->Shutdown();
        ASSERT_TRUE(manager->FinishDisconnect(std::chrono::seconds(10))) << round;
    }
}

TEST_F(ManagerTest, TheDisconnectAfterAShutdownRunsWithoutItsAbort)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
    // With the worker idle, Shutdown has no running command to abort.
    ASSERT_TRUE(sink.WaitForIdle());
    driver.HoldIn("Disconnect");
    manager->Shutdown();
    ASSERT_TRUE(driver.WaitHeld());
    // The abort must be cleared before Disconnect runs, so the driver is not told to abort its own
    // disconnect.
    EXPECT_FALSE(driver.AbortStands()) << "the station still gets its goodbye";
    driver.Resume();
    EXPECT_TRUE(manager->FinishDisconnect(std::chrono::seconds(10)));
    // The abort is logged as a plain Abort here, not Abort(busy) as in the tests where a command
    // was held.
    EXPECT_EQ(driver.Calls(), (Texts{"Connect()", "Abort", "Disconnect()"}));
}

TEST_F(ManagerTest, WhileIdleRunsOnlyWhenNoCommandRunsOrWaits)
{
    int runs = 0;
    const auto task = [&] { ++runs; };
    // When WhileIdle returns false, the task is not run.
    EXPECT_FALSE(manager->WhileIdle(task)) << "before connecting";

    driver.HoldIn("Connect");
    ASSERT_TRUE(manager->Connect());
    ASSERT_TRUE(driver.WaitHeld());
    EXPECT_FALSE(manager->WhileIdle(task)) << "while connecting";
    driver.Resume();
    ASSERT_TRUE(sink.WaitFor(1));
    // Idle after connecting: the task runs on this thread before WhileIdle returns.
    EXPECT_TRUE(manager->WhileIdle(task));

    driver.HoldIn("Reset");
    ASSERT_TRUE(manager->Reset());
    ASSERT_TRUE(manager->GetNumInputs());
    ASSERT_TRUE(driver.WaitHeld());
    EXPECT_FALSE(manager->WhileIdle(task)) << "one runs, one waits";
    driver.Resume();
    ASSERT_TRUE(sink.WaitFor(3));

    // A request made while the task runs waits for it.
    ASSERT_TRUE(manager->WhileIdle([&] {
        ASSERT_TRUE(manager->GetProgramStatus());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const Texts calls = driver.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "GetProgramStatus()"), 0);
    }));
    ASSERT_TRUE(sink.WaitFor(4));
    EXPECT_EQ(sink.Texts()[3], "PROGRAM_STATUS long:2");

    EXPECT_TRUE(manager->Disconnect());
    EXPECT_FALSE(manager->WhileIdle(task)) << "after disconnecting";
    // Only one of the five WhileIdle calls given this task ran it.
    EXPECT_EQ(runs, 1);
}

// Answers go to the handler named in the request, else to the sink of request time; the
// worker's own events go to the sink of the moment they are posted.
TEST_F(ManagerTest, AnswersFollowTheRequestAndWorkerEventsFollowTheCurrentSink)
{
    RecordingSink dialog, window;
    driver.HoldIn("Connect");
    ASSERT_TRUE(manager->Connect());
    ASSERT_TRUE(driver.WaitHeld());
    // Changed while the connect is held, so CONNECTED, posted afterwards, goes to the dialog.
    manager->SetHandler(&dialog);
    driver.HoldIn("Reset");
    driver.Resume();
    ASSERT_TRUE(dialog.WaitFor(1));
    EXPECT_EQ(dialog.Texts()[0], "CONNECTED");

    ASSERT_TRUE(manager->Reset()); // to the dialog, the sink of now
    ASSERT_TRUE(driver.WaitHeld());
    // The explicit handler takes this answer, whatever the sink is when it is posted.
    ASSERT_TRUE(manager->GetNumInputs(&window));
    // Reset's DONE still reaches the dialog, because it follows the sink current when the request
    // was made.
    manager->SetHandler(&sink); // the dialog restores the sink before its answer comes
    driver.Resume();

    ASSERT_TRUE(dialog.WaitFor(2));
    EXPECT_EQ(dialog.Texts()[1], "DONE");
    ASSERT_TRUE(window.WaitFor(1));
    EXPECT_EQ(window.Texts()[0], "NUM_INPUTS long:3");
    // Idle notifications follow the sink of the moment, so after the restore they go to the main
    // sink.
    ASSERT_TRUE(sink.WaitForIdle());

    // The dialog hears nothing more once it is no longer the sink.
    const size_t idles = dialog.IdleCount();
    ASSERT_TRUE(sink.WaitForIdle());
    EXPECT_EQ(dialog.IdleCount(), idles);
    // The main sink received idle notifications only; Count includes none of them, and none of the
    // answers came here.
    EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(ManagerTest, ConnectErrorGoesToTheSinkOfPostTime)
{
    RecordingSink dialog;
    driver.Fail("Connect");
    driver.HoldIn("Connect");
    ASSERT_TRUE(manager->Connect());
    ASSERT_TRUE(driver.WaitHeld());
    // The failed connect's ERROR is posted after this change, so it goes to the dialog.
    manager->SetHandler(&dialog);
    driver.Resume();
    ASSERT_TRUE(dialog.WaitFor(1));
    EXPECT_EQ(dialog.Texts()[0], "ERROR");
    EXPECT_EQ(sink.Count(), 0u);
}

// The worker's objects are gone when the main thread reads the answers.
TEST_F(ManagerTest, PayloadsOfEveryTypeArriveIntact)
{
    ASSERT_NO_FATAL_FAILURE(ConnectAndWait());
    FakeFile out;
    ASSERT_TRUE(manager->GetInputValue(1));
    ASSERT_TRUE(manager->GetInputName(1));
    ASSERT_TRUE(manager->GetInputUnits());
    ASSERT_TRUE(manager->GetDateTime());
    ASSERT_TRUE(manager->RetrieveData(&out, true));
    // Waiting between the two batches keeps no more than five requests waiting at once.
    ASSERT_TRUE(sink.WaitFor(6));
    ASSERT_TRUE(manager->GetNodeInfo(12));
    ASSERT_TRUE(manager->GetChannelInfo(12, 1));
    ASSERT_TRUE(manager->GetCalibration(12, 1));
    ASSERT_TRUE(manager->GetNodeList());
    ASSERT_TRUE(sink.WaitFor(10));
    manager.reset();
    sink.Drain();

    const Texts expected{"CONNECTED",
                         "INPUT_VALUE 21.5",
                         "INPUT_NAME string:Temp\u00B0",
                         "INPUT_UNITS [\u00B0" "C|%]",
                         "DATE_TIME 29/02/2024 23:59:58",
                         "DATA_RETRIEVED",
                         "NODE_INFO {12,112,2,4,5,Este}",
                         "CHANNEL_INFO {Temp,Aire \xB0" "C,40,1,4,42,65535}",
                         "CHANNEL_CALIBRATION {0:0,0.5:10,1:20,1.5:30,2:40,2.5:50,5}",
                         "NODE_LIST long:5 long:9 long:12"};
    Texts texts = sink.Texts();
    ASSERT_EQ(texts.back(), "DISCONNECTED");
    texts.pop_back();
    EXPECT_EQ(texts, expected);
    // The fake's transfer wrote its text to the stream given in the RetrieveData request.
    EXPECT_EQ(out.text, "bytes");
}

} // namespace
