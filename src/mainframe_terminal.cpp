/*
 * Runs the terminal page. Each command goes to the manager with m_terminalStream, which copies
 * replies to the response box and to terminal.txt, and with m_terminalAnswers as the handler for
 * its answer. Accepted requests queue one flag each in m_terminalRequests. Every answer, an error
 * included, pops the oldest flag, and a locking one gives the controls back. A command history of
 * at most kHistorySize entries, newest first, is browsed with the arrow keys through
 * m_historyIndex.
 */
#include "appinfo.h"
#include "dtlgmanager/dtlgmanager.h"
#include "mainframe.h"
#include "streams/cp1252.h"
#include "streams/filestreams.h"
#include "textctrloutstream.h"

#include <algorithm>
#include <wx/datetime.h>
#include <wx/toolbar.h>

namespace {

// Older entries are dropped from the back: the 11th distinct command pushes out the oldest one.
const size_t kHistorySize = 10;

} // namespace

void MainFrame::OpenTerminal()
{
    // Errors are bound to the same handler so that a failed request still ends its queue entry and
    // unlocks the terminal.
    m_terminalAnswers.Bind(wxEVT_DATALOGGER_COMMAND_EXECUTED, &MainFrame::OnCommandExecuted, this);
    m_terminalAnswers.Bind(wxEVT_DATALOGGER_ERROR, &MainFrame::OnCommandExecuted, this);
    // Cancel makes sense only while a locking request is running.
    m_buttonCancelar->Enable(false);
    m_terminalStream.Add(new TextCtrlOutStream(m_textRespuesta));
    m_terminalFile = new FileOutStream(TERMINAL_FILE);
    if (!m_terminalFile->IsOk()) {
        // When it cannot be opened, the stream is released and the pointer is nulled, so
        // TerminalFailure and the destructor skip the file.
        m_terminalFile->Release();
        m_terminalFile = nullptr;
        // Once the window is up: its log cannot take text before that.
        CallAfter([this] {
            Log(wxString(L"No se pudo crear ") + TERMINAL_FILE + L": el terminal no se guardará.", true);
        });
        return;
    }
    // The worker writes the file; the log is the window's. Once the window is up, too.
    m_terminalFile->OnFailure([this] {
        // TerminalFailure latches, so repeated write failures produce only one message.
        CallAfter([this] {
            const wxString failure = TerminalFailure();
            if (!failure.empty())
                Log(failure, true);
        });
    });
    m_terminalStream.Add(m_terminalFile);
    // No line end: the first exchange continues the stamp's line.
    const std::string stamp = WxToCp1252(wxDateTime::Now().Format("%d-%m-%Y %H:%M:%S"));
    m_terminalFile->Write(stamp.data(), static_cast<int>(stamp.size()));
}

wxString MainFrame::TerminalFailure()
{
    // Empty when there is no file, when no error has happened, or once the failure has been
    // reported.
    if (!m_terminalFile || m_terminalFile->Error() == 0 || m_terminalFailureSaid)
        return wxString();
    m_terminalFailureSaid = true;
    return FileWriteFailure(TERMINAL_FILE, m_terminalFile->Error());
}

// Busy disables everything but Cancel, including the toolbar and every top-level menu. Not busy
// disables Cancel.
void MainFrame::LockTerminal(bool busy)
{
    // Given back, the command line is usable only while connected.
    const bool usable = !busy && m_state == STATE_CONNECTED;
    m_buttonCancelar->Enable(busy);
    m_buttonEnviar->Enable(usable);
    m_textComando->Enable(usable);
    m_buttonLimpiar->Enable(usable);
    GetToolBar()->Enable(!busy);
    for (size_t i = 0; i < m_menubar->GetMenuCount(); ++i)
        m_menubar->EnableTop(i, !busy);
}

void MainFrame::TerminalDone()
{
    LockTerminal(false);
    m_textComando->ChangeValue(wxString());
    m_textComando->SetFocus();
}

void MainFrame::ForgetTerminalRequests()
{
    // Clearing the flags keeps the queue length, so the old answers still pair up in order. They
    // pop without calling TerminalDone, and the controls are given back here instead, when any of
    // them was locking.
    const bool locked =
        std::find(m_terminalRequests.begin(), m_terminalRequests.end(), true) != m_terminalRequests.end();
    std::fill(m_terminalRequests.begin(), m_terminalRequests.end(), false);
    if (locked)
        LockTerminal(false);
}

void MainFrame::TerminalRequest(const wxString& command, bool locking)
{
    // Only an accepted request is queued. A refused locking one unlocks at once, because no answer
    // will come to do it.
    if (m_manager && m_manager->ExecuteCommand(command, &m_terminalStream, &m_terminalAnswers))
        m_terminalRequests.push_back(locking);
    else if (locking)
        TerminalDone();
}

void MainFrame::ShowTerminalPrompt()
{
    // An empty command asks the station for its prompt, and it does not lock the controls.
    if (CheckConnection())
        TerminalRequest(wxString(), false);
}

void MainFrame::OnEnviar(wxCommandEvent&)
{
    // Locked before sending, so a second Enter cannot send while the first request is still being
    // queued.
    LockTerminal(true);
    const wxString command = m_textComando->GetValue().Upper();
    // A command equal to the newest history entry is not stored again, and an empty command is
    // sent but never stored.
    if (!command.empty() && (m_history.empty() || m_history.front() != command)) {
        m_history.push_front(command);
        if (m_history.size() > kHistorySize)
            m_history.pop_back();
    }
    m_textRespuesta->SetFocus();
    TerminalRequest(command, true);
}

void MainFrame::OnLimpiar(wxCommandEvent&)
{
    LockTerminal(true);
    m_textRespuesta->Clear();
    // After clearing, an empty command brings the prompt back. The controls stay locked until it
    // is answered.
    TerminalRequest(wxString(), true);
}

void MainFrame::OnCancelar(wxCommandEvent&)
{
    // Disabled at once so it cannot be pressed twice. The other controls stay locked until the
    // aborted request's answer arrives.
    m_buttonCancelar->Enable(false);
    if (m_manager)
        m_manager->Abort();
}

void MainFrame::OnCommandExecuted(wxDataloggerResponseEvent&)
{
    // An answer with no queued request is ignored.
    if (m_terminalRequests.empty())
        return;
    const bool locked = m_terminalRequests.front();
    m_terminalRequests.pop_front();
    if (locked)
        TerminalDone();
}

void MainFrame::ShowHistoryEntry(int index)
{
    // The caller keeps index below the history size.
    m_textComando->ChangeValue(m_history[index]);
    m_textComando->SetInsertionPointEnd();
}

void MainFrame::OnComandoKeyDown(wxKeyEvent& event)
{
    const int size = static_cast<int>(m_history.size());
    switch (event.GetKeyCode()) {
    // m_historyIndex counts how far back the user has gone, and the shown entry is index - 1.
    // Starting at 0 with three entries, Up shows [0] and sets 1, Up shows [1] and sets 2, Down
    // sets 1 and shows [0] again.
    case WXK_UP:
        if (m_historyIndex < size) {
            ShowHistoryEntry(m_historyIndex);
            ++m_historyIndex;
        }
        break;
    case WXK_DOWN:
        if (size > 0 && m_historyIndex >= 2) {
            --m_historyIndex;
            ShowHistoryEntry(m_historyIndex - 1);
        }
        break;
    default:
        // Any other key ends browsing, so the next Up starts from the newest entry again; the key
        // then goes on to the text control.
        m_historyIndex = 0;
        event.Skip();
    }
}

void MainFrame::OnNotebookPageChanged(wxBookCtrlEvent& event)
{
    const int page = event.GetSelection();
    // Matches the label MainFrameGui gives the page. Entering the page fetches a prompt when
    // connected.
    if (page != wxNOT_FOUND && m_notebook->GetPageText(page) == "Terminal") {
        ShowTerminalPrompt();
        m_historyIndex = 0;
    }
    event.Skip();
}
