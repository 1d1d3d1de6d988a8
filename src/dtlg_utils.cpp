#include "dtlg_utils.h"

#include <algorithm>
#include <vector>
#include <wx/modalhook.h>

namespace {

// How often an end that has to wait is tried again.
const int kEndRetryMs = 20;

// The modal windows in their ShowModal, in the order they were opened: native file and message
// dialogs included, which the toolkit's window list does not hold.
class ModalWindows : public wxModalDialogHook
{
public:
    static ModalWindows& Get()
    {
        // Never unregistered: it must outlive every dialog.
        static ModalWindows* windows = [] {
            ModalWindows* w = new ModalWindows;
            w->Register();
            return w;
        }();
        return *windows;
    }

    bool OnTop(const wxDialog* dialog) const { return !m_open.empty() && m_open.back() == dialog; }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_open.push_back(dialog);
        // One that another hook answers without showing never exits.
        dialog->Bind(wxEVT_DESTROY, [this, dialog](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == dialog)
                m_open.erase(std::remove(m_open.begin(), m_open.end(), dialog), m_open.end());
            event.Skip();
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        const auto last = std::find(m_open.rbegin(), m_open.rend(), dialog);
        if (last != m_open.rend())
            m_open.erase(std::next(last).base());
    }

private:
    std::vector<const wxDialog*> m_open;
};

} // namespace

DataloggerHandlerDialog::DataloggerHandlerDialog()
    : m_callerLoop(wxEventLoopBase::GetActive()),
      m_endLater([this] { EndModalRun(m_ending, m_endingCode); })
{
    ModalWindows::Get();
}

// The dialog's own loop runs once it has started and no modal window opened on top of it is
// still in its modal run (a window on top that has just been ended still runs its loop for a
// moment, and a native one runs a loop of its own).
bool DataloggerHandlerDialog::OwnLoopRuns(wxDialog* dialog) const
{
    return dialog->IsModal() && wxEventLoopBase::GetActive() != m_callerLoop &&
           ModalWindows::Get().OnTop(dialog);
}

void DataloggerHandlerDialog::EndModalRun(wxDialog* dialog, int code)
{
    m_endLater.Stop();
    if (OwnLoopRuns(dialog)) {
        dialog->EndModal(code);
    } else if (dialog->IsShown()) {
        m_ending = dialog;
        m_endingCode = code;
        m_endLater.StartOnce(kEndRetryMs);
    }
}
