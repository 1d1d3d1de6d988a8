// The commands on the station's live state: its inputs, its clock and its data cursor.
#include "dlgcursordatosnuevos.h"
#include "dlgfechayhora.h"
#include "dlgverentradas.h"
#include "mainframe.h"

// The real PC clock. Tests override this virtual to supply their own time.
wxDateTime MainFrame::PcNow()
{
    return wxDateTime::Now();
}

void MainFrame::OnVerSensores(wxCommandEvent&)
{
    // With no manager, every one of these commands does nothing and logs nothing.
    if (!m_manager)
        return;
    Log("Ver sensores", false);
    // Each dialog is created on the heap, run modally and then destroyed explicitly. A success
    // message is logged only when the dialog returns RESULT_OK.
    DlgVerEntradas* dialog = new DlgVerEntradas(this, 1234, m_manager, wxDefaultPosition, wxSize(400, 500));
    dialog->ShowModal();
    dialog->Destroy();
}

void MainFrame::OnFechaYHora(wxCommandEvent&)
{
    if (!m_manager)
        return;
    DlgFechaYHora* dialog = new DlgFechaYHora(this, wxID_ANY, m_manager, wxDefaultPosition, wxDefaultSize);
    if (dialog->ShowModal() == DataloggerHandlerDialog::RESULT_OK)
        Log("Fecha modificada", false);
    dialog->Destroy();
}

void MainFrame::OnCambiarCursor(wxCommandEvent&)
{
    if (!m_manager)
        return;
    DlgCursorDatosNuevos* dialog = new DlgCursorDatosNuevos(this, wxID_ANY, m_manager);
    if (dialog->ShowModal() == DataloggerHandlerDialog::RESULT_OK)
        Log("Cursor modificado", false);
    dialog->Destroy();
}
