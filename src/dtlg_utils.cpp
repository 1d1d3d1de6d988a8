#include "dtlg_utils.h"

#include "modalwindows.h"

namespace {

// How often an end that has to wait is tried again.
const int kEndRetryMs = 20;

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
