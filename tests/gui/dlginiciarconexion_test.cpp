/*
 * Tests the connecting dialog against a fake driver behind a manager, checking the dialog's result
 * code, the manager's connection state and the driver's recorded calls. The fixture's Run builds
 * the dialog, which becomes the manager's handler as soon as it is constructed. Run then runs an
 * optional callback inside the modal loop once the dialog is shown, and checks that the sink is
 * the handler again afterwards. Tests that hold the driver in "Connect" can act while the dialog
 * is still connecting.
 */
#include "connection/dlginiciarconexion.h"
#include "fakemanagertest.h"
#include "ids.h"

#include <wx/frame.h>

namespace {

class ConnectingDialog : public FakeManagerTest
{
protected:
    // Runs the dialog; whileOpen runs inside its modal loop once the toolkit has shown it.
    int Run(const std::function<void(DlgIniciarConexion&)>& whileOpen = nullptr)
    {
        DlgIniciarConexion dialog(m_parent, wxID_ANY, m_manager.get(), wxDefaultPosition,
                                  wxDefaultSize);
        // The handler changes on construction, before ShowModal, so events sent before the dialog
        // shows already reach it.
        EXPECT_EQ(m_manager->GetHandler(), &dialog);
        if (whileOpen)
            OnceShown(dialog, [&](wxDialog&) { whileOpen(dialog); });
        const int result = dialog.ShowModal();
        EXPECT_EQ(m_manager->GetHandler(), &m_sink) << "the sink is restored";
        return result;
    }

    std::vector<std::string> Calls() { return m_driver.Calls(); }
};

TEST_F(ConnectingDialog, ConnectedEndsWithZero)
{
    EXPECT_EQ(Run(), DataloggerHandlerDialog::RESULT_OK);
    EXPECT_TRUE(m_manager->IsConnected());
}

TEST_F(ConnectingDialog, FailedConnectionEndsWithOne)
{
    m_driver.Fail("Connect");
    EXPECT_EQ(Run(), DataloggerHandlerDialog::RESULT_ERROR);
    EXPECT_FALSE(m_manager->IsConnected());
}

TEST_F(ConnectingDialog, RefusedStartEndsWithOneAtOnce)
{
    // Because this Connect has already started a worker, the dialog's own start is refused and it
    // ends with the error code without waiting.
    ASSERT_TRUE(m_manager->Connect()); // a worker is already there
    EXPECT_EQ(Run(), DataloggerHandlerDialog::RESULT_ERROR);
}

TEST_F(ConnectingDialog, RefusedStartIgnoresTheAnswerOfTheWorkerAlreadyThere)
{
    m_driver.HoldIn("Connect");
    ASSERT_TRUE(m_manager->Connect());
    ASSERT_TRUE(m_driver.WaitHeld());
    DlgIniciarConexion dialog(m_parent, wxID_ANY, m_manager.get(), wxDefaultPosition,
                              wxDefaultSize);
    // That worker's connected event comes to the dialog, the sink now, before it is shown.
    bool arrived = false;
    // Skip passes the event on, so the dialog's own handler still sees it after the flag is set.
    dialog.Bind(wxEVT_DATALOGGER_CONNECTED, [&](wxDataloggerResponseEvent& event) {
        arrived = true;
        event.Skip();
    });
    m_driver.Resume();
    ASSERT_TRUE(WaitFor([&] { return arrived; }));
    // Even though the earlier worker reported connected, the dialog's start was refused, so it
    // ends with the error code.
    EXPECT_EQ(dialog.ShowModal(), DataloggerHandlerDialog::RESULT_ERROR);
    EXPECT_EQ(m_manager->GetHandler(), &m_sink);
}

TEST_F(ConnectingDialog, CancelReachesTheDriverWhileConnecting)
{
    m_driver.HoldIn("Connect");
    const int result = Run([this](DlgIniciarConexion& dialog) {
        ASSERT_TRUE(m_driver.WaitHeld());
        wxCommandEvent cancel(wxEVT_BUTTON, ID_CANCELAR);
        dialog.GetEventHandler()->ProcessEvent(cancel);
    });
    EXPECT_EQ(result, DataloggerHandlerDialog::RESULT_ERROR);
    // The cancel arrives while Connect is held, so the driver is aborted as busy.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Connect()", "Abort(busy)"}));
}

TEST_F(ConnectingDialog, ClosedWhileConnectingWaitsAndEndsWithTwo)
{
    struct Case
    {
        bool connects;
        std::vector<std::string> calls;
    } cases[] = {
        // A link that comes up after the close is ended, not left open.
        {true, {"Connect()", "Abort", "Disconnect()"}},
        {false, {"Connect()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connects ? "connects" : "fails");
        FakeDatalogger driver;
        // Each case gets its own driver and manager, so the recorded calls of one case do not mix
        // with the other's.
        m_manager.reset(new DataloggerManager(&m_sink, &driver));
        if (!c.connects)
            driver.Fail("Connect");
        driver.HoldIn("Connect");
        const int result = Run([&driver](DlgIniciarConexion& dialog) {
            ASSERT_TRUE(driver.WaitHeld());
            // Closing while Connect is held does not end the modal loop; it ends only after Resume
            // lets the answer arrive.
            dialog.Close();
            EXPECT_TRUE(dialog.IsModal()) << "the dialog waits for the answer";
            driver.Resume();
        });
        EXPECT_EQ(result, DataloggerHandlerDialog::RESULT_CANCELLED);
        EXPECT_FALSE(m_manager->IsConnected());
        // Waiting for the disconnect lets the "Disconnect()" call of the connecting case be
        // recorded before the calls are compared.
        EXPECT_TRUE(m_manager->FinishDisconnect(std::chrono::seconds(10)));
        EXPECT_EQ(driver.Calls(), c.calls);
        // The manager is reset before the local driver it points to is destroyed at the end of the
        // iteration.
        m_manager.reset();
    }
}

TEST_F(ConnectingDialog, Screenshot)
{
    m_driver.HoldIn("Connect");
    Run([this](DlgIniciarConexion& dialog) {
        ASSERT_TRUE(m_driver.WaitHeld());
        SaveScreenshot(&dialog, "connecting-dialog");
        m_driver.Resume();
    });
}

} // namespace
