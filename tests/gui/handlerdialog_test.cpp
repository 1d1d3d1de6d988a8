#include "callbacktimer.h"
#include "dtlg_utils.h"
#include "fakemanagertest.h"

#include <dlfcn.h>
#include <memory>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>

namespace {

// The smallest dialog of the contract: one erase, then it ends with the outcome.
class EraseDialog : public wxDialog, public DataloggerHandlerDialog
{
public:
    EraseDialog(wxWindow* parent, DataloggerManager* manager)
        : wxDialog(parent, wxID_ANY, "Borrar"), m_manager(manager), m_prevHandler(manager->GetHandler())
    {
        m_manager->SetHandler(this);
        Bind(wxEVT_SHOW, &EraseDialog::OnShow, this);
        Bind(wxEVT_DATALOGGER_DONE, &EraseDialog::OnDone, this);
    }

    bool answered = false;

private:
    void Finish(int code) override
    {
        m_manager->SetHandler(m_prevHandler);
        EndModalRun(this, code);
    }
    void OnShow(wxShowEvent& event)
    {
        if (!event.IsShown())
            return;
        if (m_manager->Erase(nullptr))
            BeginProcessing();
        else
            RequestClose(RESULT_ERROR);
    }
    void OnDone(wxDataloggerResponseEvent&)
    {
        EndProcessing();
        answered = true;
        if (!FinishPendingClose())
            RequestClose(RESULT_OK);
    }

    DataloggerManager* m_manager;
    wxEvtHandler* m_prevHandler;
};

// Ends a real modal window as its user would; a native message box runs its own GTK loop.
void EndByUser(wxDialog* window, int result)
{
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
        m_driver.HoldIn("Erase");
        EraseDialog dialog(m_parent, m_manager.get());
        bool onTopEnded = false;
        OnceShown(dialog, [&](wxDialog&) {
            std::unique_ptr<wxDialog> onTop(c.open(&dialog));
            // Once the dialog has had its answer (and asked to end), the user closes the window.
            bool closed = false;
            CallbackTimer user([&] {
                if (dialog.answered && !closed) {
                    closed = true;
                    EndByUser(onTop.get(), wxID_OK);
                }
            });
            user.Start(20);
            dialog.CallAfter([&] {
                ASSERT_TRUE(m_driver.WaitHeld());
                m_driver.Resume();
            });
            EXPECT_EQ(onTop->ShowModal(), wxID_OK);
            onTopEnded = true;
        });
        EXPECT_EQ(dialog.ShowModal(), DataloggerHandlerDialog::RESULT_OK);
        EXPECT_TRUE(onTopEnded);
        EXPECT_EQ(m_manager->GetHandler(), &m_sink);
    }
}

} // namespace
