/*
 * Tests that a dialog on the handler-dialog contract ends at the right time and sends its request
 * exactly once. EraseDialog is the smallest such dialog: on construction it makes itself the
 * manager's handler, its first show starts one erase, and the done event ends it through
 * FinishPendingClose or RequestClose. Finish then gives the handler back. EndByUser closes a real
 * modal window as a user would. Each case runs under SCOPED_TRACE, and every case checks
 * afterwards that the manager's handler is the fixture's sink again.
 */
#include "channels/dlgconectarcanalesorvane.h"
#include "channels/dlgrecuperarednodos.h"
#include "channels/red_nodos.h"
#include "dtlg_utils.h"
#include "fakemanagertest.h"
#include "transfers/dlgenviarprograma.h"
#include "transfers/dlgrecuperarprograma.h"
#include "widgets/callbacktimer.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <dlfcn.h>
#include <fstream>
#include <memory>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

namespace {

// The smallest dialog of the contract: one erase, then it ends with the outcome.
class EraseDialog : public wxDialog, public DataloggerHandlerDialog
{
public:
    // The previous handler is read before SetHandler replaces it, so Finish can put it back.
    EraseDialog(wxWindow* parent, DataloggerManager* manager)
        : wxDialog(parent, wxID_ANY, "Borrar"), m_manager(manager), m_prevHandler(manager->GetHandler())
    {
        m_manager->SetHandler(this);
        Bind(wxEVT_SHOW, &EraseDialog::OnShow, this);
        Bind(wxEVT_DATALOGGER_DONE, &EraseDialog::OnDone, this);
    }

    // Set only once the erase has answered; the test's timer waits on it before it closes the
    // window on top.
    bool answered = false;

private:
    // Gives back the handler saved in the constructor before the modal run ends; the tests check
    // that it is m_sink once ShowModal returns.
    void Finish(int code) override
    {
        m_manager->SetHandler(m_prevHandler);
        EndModalRun(this, code);
    }
    void OnShow(wxShowEvent& event)
    {
        // Only the first show starts the erase, so a later show event sends no second request.
        if (!FirstShow(event))
            return;
        // If the manager refuses the erase, the dialog never enters processing and closes with
        // RESULT_ERROR.
        if (m_manager->Erase(nullptr))
            BeginProcessing();
        else
            RequestClose(RESULT_ERROR);
    }
    void OnDone(wxDataloggerResponseEvent&)
    {
        EndProcessing();
        answered = true;
        // When FinishPendingClose handles nothing, the dialog asks to close with RESULT_OK. The
        // first test shows that this end waits while a window opened on the dialog is still modal.
        if (!FinishPendingClose())
            RequestClose(RESULT_OK);
    }

    DataloggerManager* m_manager;
    wxEvtHandler* m_prevHandler;
};

// Ends a real modal window as its user would; a native message box runs its own GTK loop.
void EndByUser(wxDialog* window, int result)
{
    // A message box runs a native loop that EndModal does not end, so the response goes to the GTK
    // dialog through a symbol looked up at run time. ASSERT_NE returns from this function if GTK
    // is not loaded.
    if (dynamic_cast<wxMessageDialog*>(window)) {
        using Respond = void (*)(void*, int);
        const auto respond = reinterpret_cast<Respond>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        ASSERT_NE(respond, nullptr);
        const int gtkResponseOk = -5;
        respond(window->GetHandle(), gtkResponseOk);
    } else {
        window->EndModal(result);
    }
}

class NestedModal : public FakeManagerTest
{
protected:
    void SetUp() override
    {
        FakeManagerTest::SetUp();
        ASSERT_TRUE(m_manager->Connect());
    }
};

// The dialog's answer comes while a window it opened is still up: it ends once that closes.
TEST_F(NestedModal, DialogEndsOnceTheWindowOnTopOfItCloses)
{
    struct Case
    {
        const char* name;
        std::function<wxDialog*(wxWindow*)> open;
    } cases[] = {
        {"dialog", [](wxWindow* p) { return new wxDialog(p, wxID_ANY, "Encima"); }},
        {"file dialog",
         [](wxWindow* p) {
             // The file dialog is primed with wxID_NONE; the wxID_OK that the ShowModal below
             // expects comes from EndByUser.
             AnswerNextFileDialog(wxID_NONE);
             return new wxFileDialog(p, "Guardar", wxString(), "datos.dat", "*.dat", wxFD_SAVE);
         }},
        {"message box",
         [](wxWindow* p) {
             AnswerNextMessageDialog(wxID_NONE);
             return new wxMessageDialog(p, "Aviso", "Encima");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake driver stops inside Erase, so its answer can only come once the window on top
        // is already modal.
        m_driver.HoldIn("Erase");
        EraseDialog dialog(m_parent, m_manager.get());
        bool onTopEnded = false;
        // Runs from the dialog's first show, so the window on top opens inside the dialog's own
        // modal loop.
        OnceShown(dialog, [&](wxDialog&) {
            std::unique_ptr<wxDialog> onTop(c.open(&dialog));
            // Once the dialog has had its answer (and asked to end), the user closes the window.
            bool closed = false;
            // Polls every 20 ms; the closed flag makes sure EndByUser runs only once.
            CallbackTimer user([&] {
                if (dialog.answered && !closed) {
                    closed = true;
                    EndByUser(onTop.get(), wxID_OK);
                }
            });
            user.Start(20);
            // The nested ShowModal's loop dispatches this, so the erase is released only while
            // onTop is up and its answer arrives under it.
            dialog.CallAfter([&] {
                ASSERT_TRUE(m_driver.WaitHeld());
                m_driver.Resume();
            });
            EXPECT_EQ(onTop->ShowModal(), wxID_OK);
            onTopEnded = true;
        });
        EXPECT_EQ(dialog.ShowModal(), DataloggerHandlerDialog::RESULT_OK);
        // Proves that the window on top closed before the dialog's ShowModal returned.
        EXPECT_TRUE(onTopEnded);
        EXPECT_EQ(m_manager->GetHandler(), &m_sink);
    }
}

// A window manager that maps a dialog only once the dialog has already ended (a loaded desktop)
// makes the toolkit show it once more: that showing sends the dialog's request no second time.
using LateShow = FakeManagerTestOf<FakeOrvane, OrvaneManager>;

TEST_F(LateShow, ADialogShownAgainAfterItEndedSendsNothingMore)
{
    // A 10-byte program file in the working directory, for the send-program case.
    std::ofstream("programa.bin") << "0123456789";
    struct Case
    {
        const char* request;
        std::function<wxDialog*(wxWindow*, OrvaneManager*)> open;
    } cases[] = {
        {"DisconnectAll(",
         [](wxWindow* p, OrvaneManager* m) {
             return new DlgConectarCanalesOrvane(p, wxID_ANY, m, boost::make_shared<DatosRed>());
         }},
        {"FindSensors(",
         [](wxWindow* p, OrvaneManager* m) {
             return new DlgRecuperaRedNodos(p, wxID_ANY, m, boost::make_shared<DatosRed>(),
                                            DlgRecuperaRedNodos::MODO_BUSCAR_SENSORES);
         }},
        {"SendProgram(",
         [](wxWindow* p, OrvaneManager* m) {
             return new DlgEnviarPrograma(p, wxID_ANY, m, "programa.bin", wxDefaultPosition, wxDefaultSize);
         }},
        {"RetrieveProgram(",
         [](wxWindow* p, OrvaneManager* m) {
             return new DlgRecuperarPrograma(p, wxID_ANY, m, "recuperado.bin", wxDefaultPosition, wxDefaultSize);
         }},
    };
    // All cases share one connection, so the driver's call log grows across them. Each case counts
    // only its own prefix, so earlier cases do not add to the count.
    ASSERT_TRUE(m_manager->Connect());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // rfind(prefix, 0) == 0 is a prefix test: any recorded call whose text begins with
        // "SendProgram(" counts for that case.
        const auto sent = [this, &c] {
            const std::vector<std::string> calls = m_driver.Calls();
            return std::count_if(calls.begin(), calls.end(),
                                 [&c](const std::string& call) { return call.rfind(c.request, 0) == 0; });
        };
        std::unique_ptr<wxDialog> dialog(c.open(m_parent, m_manager.get()));
        EXPECT_EQ(dialog->ShowModal(), DataloggerHandlerDialog::RESULT_OK);
        // MapLate makes the toolkit show the already-ended dialog once more.
        ASSERT_TRUE(MapLate(dialog.get())) << "the toolkit never showed the dialog again";
        // The count must not pass one within 500 ms of that late showing.
        EXPECT_FALSE(WaitFor([&] { return sent() > 1; }, 500)) << "the request went again";
        EXPECT_EQ(sent(), 1);
        EXPECT_EQ(m_manager->GetHandler(), &m_sink);
    }
}

} // namespace
