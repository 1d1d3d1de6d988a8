// The commands on the station's live state: its inputs, its clock and its data cursor.
#include "mainframe.h"
#include "station/dlgcursordatosnuevos.h"
#include "station/dlgfechayhora.h"
#include "station/dlgverentradas.h"

namespace {

// The line a dialog's end leaves in the log: the success line only after a success (none when
// done is empty), the failure in red after a failure, nothing when the user left.
void LogOutcome(MainFrame& frame, int result, const wxString& done, const wxString& failed)
{
    if (result == DataloggerHandlerDialog::RESULT_OK && !done.empty())
        frame.Log(done, false);
    else if (result == DataloggerHandlerDialog::RESULT_ERROR)
        frame.Log(failed, true);
}

} // namespace

wxDateTime MainFrame::PcNow()
{
    return wxDateTime::Now();
}

void MainFrame::OnVerSensores(wxCommandEvent&)
{
    if (!m_manager)
        return;
    Log("Ver sensores", false);
    DlgVerEntradas* dialog = new DlgVerEntradas(this, 1234, m_manager, wxDefaultPosition, wxSize(400, 500));
    LogOutcome(*this, dialog->ShowModal(), wxString(), "ERROR en lectura de entradas");
    dialog->Destroy();
}

void MainFrame::OnFechaYHora(wxCommandEvent&)
{
    if (!m_manager)
        return;
    DlgFechaYHora* dialog = new DlgFechaYHora(this, wxID_ANY, m_manager, wxDefaultPosition, wxDefaultSize);
    LogOutcome(*this, dialog->ShowModal(), "Fecha modificada", "ERROR en fecha y hora");
    dialog->Destroy();
}

void MainFrame::OnCambiarCursor(wxCommandEvent&)
{
    if (!m_manager)
        return;
    DlgCursorDatosNuevos* dialog = new DlgCursorDatosNuevos(this, wxID_ANY, m_manager);
    LogOutcome(*this, dialog->ShowModal(), "Cursor modificado", "ERROR en cursor de datos");
    dialog->Destroy();
}
