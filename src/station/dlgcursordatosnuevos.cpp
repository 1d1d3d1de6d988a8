/*
 * Runs the cursor dialog against the datalogger manager. It takes over the manager's event handler
 * when built and gives it back in Finish. On first show it asks for the store cursor and then the
 * new-data cursor, filling "Inicial:" and "Actual:" from the two answers in that order; m_paso
 * tells the two answers apart. "&Aceptar" sends the typed cursor, and its done answer closes the
 * dialog with success. Errors, "&Cancelar" and the close box go through the shared handler-dialog
 * calls.
 */
#include "station/dlgcursordatosnuevos.h"

#include "dtlgmanager/dtlgmanager.h"
#include "ids.h"
#include "mainframe.h"
#include "modalwindows.h"
#include "station/typedentries.h"

#include <wx/button.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(DlgCursorDatosNuevos, DlgCursorDatosNuevosGui)
    EVT_DATALOGGER_CURSOR(wxID_ANY, DlgCursorDatosNuevos::OnCursor)
    EVT_DATALOGGER_ERROR(wxID_ANY, DlgCursorDatosNuevos::OnDataloggerError)
    EVT_DATALOGGER_DONE(wxID_ANY, DlgCursorDatosNuevos::OnDataloggerDone)
    EVT_SHOW(DlgCursorDatosNuevos::OnShow)
    EVT_CLOSE(DlgCursorDatosNuevos::OnClose)
    EVT_BUTTON(ID_ACEPTAR, DlgCursorDatosNuevos::OnAceptar)
    EVT_BUTTON(ID_CANCELAR, DlgCursorDatosNuevos::OnCancelar)
wxEND_EVENT_TABLE()

DlgCursorDatosNuevos::DlgCursorDatosNuevos(MainFrame* parent, wxWindowID id, DataloggerManager* manager)
    : DlgCursorDatosNuevosGui(parent, id, "Cursor de Datos Nuevos"), m_manager(manager),
      m_prevHandler(manager->GetHandler()), m_paso(0)
{
    // Answers come here until Finish puts m_prevHandler back, so every way out of the dialog has
    // to pass through Finish.
    m_manager->SetHandler(this);
}

void DlgCursorDatosNuevos::Finish(int code)
{
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgCursorDatosNuevos::OnBeginProcessing()
{
    // Both buttons stay off while a request is pending, so no second request or cancel overlaps
    // it.
    m_aceptar->Enable(false);
    m_cancelar->Enable(false);
}

void DlgCursorDatosNuevos::OnEndProcessing()
{
    m_aceptar->Enable(true);
    m_cancelar->Enable(true);
}

void DlgCursorDatosNuevos::OnShow(wxShowEvent& event)
{
    if (!FirstShow(event))
        return;
    m_paso = 0;
    if (m_manager->GetStoreCursor())
        BeginProcessing();
    else
        RequestClose(RESULT_ERROR);
}

void DlgCursorDatosNuevos::OnCursor(wxDataloggerResponseEvent& event)
{
    if (!TakeAnswer())
        return;
    // For example, an answer of 1500 shows as "1500".
    const wxString text = wxString::Format("%ld", event.GetLong(0));
    if (m_paso == 0) {
        m_inicial->ChangeValue(text);
        m_paso = 1;
        // Refused: the dialog stays open with "Actual:" empty.
        if (m_manager->GetNewDataCursor())
            BeginProcessing();
    } else {
        m_actual->ChangeValue(text);
    }
}

void DlgCursorDatosNuevos::OnAceptar(wxCommandEvent&)
{
    // The station counts its cursor in 32 bits without a sign: anything else would reach it
    // cut down to another position.
    uint32_t cursor = 0;
    // The text is read strictly: " 0042" passes, while "42 " and "-1" are refused.
    if (!ParseCursor(m_actual->GetValue(), &cursor)) {
        ShowMessageBox(this, "Cursor no valido", "Error", wxOK | wxICON_ERROR);
        return;
    }
    if (m_manager->SetNewDataCursor(static_cast<long>(cursor)))
        BeginProcessing();
}

void DlgCursorDatosNuevos::OnDataloggerDone(wxDataloggerResponseEvent&)
{
    if (TakeAnswer())
        RequestClose(RESULT_OK);
}

// Also after the close box: a move that failed is reported.
void DlgCursorDatosNuevos::OnDataloggerError(wxDataloggerResponseEvent&)
{
    EndWithFailure();
}

void DlgCursorDatosNuevos::OnCancelar(wxCommandEvent&)
{
    RequestClose(RESULT_CANCELLED);
}

void DlgCursorDatosNuevos::OnClose(wxCloseEvent&)
{
    RequestClose(RESULT_CANCELLED);
}
