#ifndef TARVELA_DTLG_UTILS_H
#define TARVELA_DTLG_UTILS_H

#include "widgets/callbacktimer.h"

#include <wx/debug.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>

// Binds a modal dialog to the command manager: while open the dialog is the manager's event sink,
// runs one request at a time, and a close asked for while a request runs waits for its answer.
// Every dialog of the kind ends through its Finish.
class DataloggerHandlerDialog
{
public:
    enum
    {
        RESULT_OK = 0,
        RESULT_ERROR = 1,
        RESULT_CANCELLED = 2,
    };

    DataloggerHandlerDialog();
    virtual ~DataloggerHandlerDialog() {}

protected:
    // Restores the manager's sink and ends the modal run with code (see EndModalRun).
    virtual void Finish(int code) = 0;
    virtual void OnBeginProcessing() {}
    virtual void OnEndProcessing() {}

    // Whether event is the dialog's first showing, where its work starts. The toolkit shows a
    // dialog once more when the window manager maps it only after it has ended (a loaded
    // desktop): that showing starts nothing.
    bool FirstShow(const wxShowEvent& event)
    {
        if (!event.IsShown() || m_shown)
            return false;
        m_shown = true;
        return true;
    }

    // Right after a request of the dialog was accepted.
    void BeginProcessing()
    {
        wxASSERT_MSG(!m_processing, "!m_processing");
        OnBeginProcessing();
        m_processing = true;
    }

    // First step of every handler of an answer to the dialog's request.
    void EndProcessing()
    {
        wxASSERT_MSG(m_processing, "m_processing");
        m_processing = false;
        OnEndProcessing();
    }

    void RequestClose(int code)
    {
        m_closeCode = code;
        if (m_processing)
            m_closePending = true;
        else
            Finish(code);
    }

    // After EndProcessing: true when a close was waiting and the dialog has now ended.
    bool FinishPendingClose()
    {
        if (!m_closePending)
            return false;
        Finish(m_closeCode);
        return true;
    }

    // The first step of a handler of an answer: false when there is nothing more to do, because
    // the answer is not to this dialog's request or a close that waited for it has ended the
    // dialog.
    bool TakeAnswer()
    {
        if (!m_processing)
            return false;
        EndProcessing();
        return !FinishPendingClose();
    }

    // The handler of an error answer to the dialog's request: the dialog ends as a failure, also
    // when a close was waiting for the answer, so that the failure is reported.
    void EndWithFailure()
    {
        if (!m_processing)
            return;
        EndProcessing();
        RequestClose(RESULT_ERROR);
    }

    // Ends the modal run of dialog with code once its own loop is the one running: not before
    // that loop has started (a first request refused in the show handler) and not while
    // another modal window opened on top of it still runs its loop. Ending it at such a moment
    // would leave its loop running for ever.
    void EndModalRun(wxDialog* dialog, int code);

    bool m_processing = false;
    bool m_closePending = false;
    int m_closeCode = 0;

private:
    bool OwnLoopRuns(wxDialog* dialog) const;

    // The loop the dialog was built in: the one that runs until its modal loop starts.
    wxEventLoopBase* const m_callerLoop;
    // An end that has to wait.
    CallbackTimer m_endLater;
    wxDialog* m_ending = nullptr;
    int m_endingCode = 0;
    bool m_shown = false;
};

#endif
