/*
 * Reads one channel's calibration, lets the user edit it and sends it back, with one request
 * outstanding at a time. While it runs, the dialog takes the manager's events in place of the
 * previous handler. The read's answer fills the fields and both tables. "Aceptar" checks the typed
 * rows against the shown table, asks before a wipe and then sends. m_escribiendo tells a failed
 * send apart from a failed read.
 */
#include "channels/dlgcalibracion.h"

#include "dtlgmanager/dtlgmanager.h"
#include "dtlgmanager/orvaneevents.h"
#include "ids.h"
#include "modalwindows.h"

#include <wx/button.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(DlgCalibracion, DlgCalibracionGui)
    EVT_SHOW(DlgCalibracion::OnShow)
    EVT_CLOSE(DlgCalibracion::OnClose)
    EVT_BUTTON(ID_ACEPTAR, DlgCalibracion::OnAceptar)
    EVT_BUTTON(ID_CANCELAR, DlgCalibracion::OnCancelar)
    EVT_DATALOGGER_ERROR(wxID_ANY, DlgCalibracion::OnDataloggerError)
    EVT_DATALOGGER_DONE(wxID_ANY, DlgCalibracion::OnDataloggerDone)
    EVT_ORVANE_CHANNEL_CALIBRATION(wxID_ANY, DlgCalibracion::OnChannelCalibration)
wxEND_EVENT_TABLE()

DlgCalibracion::DlgCalibracion(wxWindow* parent, OrvaneManager* manager, int nodo, int canal)
    : DlgCalibracionGui(parent, wxID_ANY, "Calibracion de canal", wxDefaultPosition, wxSize(350, 310),
                        wxDEFAULT_DIALOG_STYLE),
      m_manager(manager), m_prevHandler(manager->GetHandler()), m_nodo(nodo), m_canal(canal)
{
    // Finish gives the events back to the handler saved here.
    m_manager->SetHandler(this);
}

void DlgCalibracion::Finish(int code)
{
    // The handler is restored before the modal run ends, so later answers reach the previous
    // handler.
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgCalibracion::OnShow(wxShowEvent& event)
{
    // The read is asked only when FirstShow lets this show through.
    if (!FirstShow(event))
        return;
    // A refused read leaves the fields empty: a table can still be typed and sent.
    if (m_manager->GetCalibration(m_nodo, m_canal))
        BeginProcessing();
}

void DlgCalibracion::OnChannelCalibration(wxOrvaneChannelCalibrationEvent& event)
{
    // An answer that TakeAnswer does not take leaves the fields and both tables as they are.
    if (!TakeAnswer())
        return;
    m_calibracion = event.m_calibration;
    // Both tables start equal, so ReadCalibrationRows measures the typed rows against what was
    // read.
    m_mostrada = m_calibracion;
    ShowCalibration();
}

void DlgCalibracion::ShowCalibration()
{
    // Without calibration the fields keep what they hold.
    for (int i = 0; i < ShownRowCount(m_calibracion); ++i) {
        m_x[i]->SetValue(CalibrationText(m_calibracion.m_x[i]));
        m_y[i]->SetValue(CalibrationText(m_calibracion.m_y[i]));
    }
}

CalibrationRows DlgCalibracion::TypedRows() const
{
    CalibrationRows rows;
    // Every row is handed over, empty ones too; ReadCalibrationRows decides what they mean.
    for (int i = 0; i < CALIBRATION_ROWS; ++i) {
        rows.x[i] = m_x[i]->GetValue();
        rows.y[i] = m_y[i]->GetValue();
    }
    return rows;
}

void DlgCalibracion::OnAceptar(wxCommandEvent&)
{
    // One request at a time: the table waits until the read has been answered.
    if (m_processing || !m_btnAceptar->IsEnabled())
        return;
    const CalibrationReading reading = ReadCalibrationRows(TypedRows(), m_mostrada);
    if (!reading.error.empty()) {
        ShowMessageBox(this, reading.error, GetTitle(), wxOK | wxICON_ERROR);
        return;
    }
    // The station already holds what the fields show.
    if (!reading.changed) {
        RequestClose(RESULT_OK);
        return;
    }
    // The station's calibration is wiped only when the user says so.
    if (reading.points < 2 &&
        ShowMessageBox(this,
                        L"Con menos de dos puntos el canal queda sin calibración: se borrará la "
                        L"calibración del equipo.\n¿Desea continuar?",
                        GetTitle(), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) != wxYES)
        return;
    // Disabled before the send, so a second click is refused above until WriteFailed enables the
    // button again.
    m_btnAceptar->Disable();
    m_calibracion = reading.table;
    // The table is stored in the member first, because the request gets its address.
    if (!m_manager->SetCalibration(m_nodo, m_canal, &m_calibracion)) {
        WriteFailed(L"No se ha podido enviar la calibración al equipo.");
        return;
    }
    // Set only once the request was accepted, so a later error is taken as a failed send.
    m_escribiendo = true;
    BeginProcessing();
}

void DlgCalibracion::WriteFailed(const wxString& why)
{
    m_btnAceptar->Enable();
    // With a close pending the window is about to end, so no retry is offered.
    const wxString retry = m_closePending ? wxString() : wxString(L"\nPuede volver a enviarla con \"Aceptar\".");
    ShowMessageBox(this, why + retry, GetTitle(), wxOK | wxICON_ERROR);
}

void DlgCalibracion::OnDataloggerDone(wxDataloggerResponseEvent&)
{
    // Cleared before TakeAnswer, so a done answer always ends the send state.
    m_escribiendo = false;
    if (TakeAnswer())
        RequestClose(RESULT_OK);
}

void DlgCalibracion::OnDataloggerError(wxDataloggerResponseEvent&)
{
    // An error that comes while no request is outstanding is ignored.
    if (!m_processing)
        return;
    EndProcessing();
    if (m_escribiendo) {
        m_escribiendo = false;
        // Said also when the window was left while the table went; it ends then.
        WriteFailed(L"El equipo no ha guardado la calibración del canal.");
        if (m_closePending)
            Finish(RESULT_ERROR);
        return;
    }
    if (FinishPendingClose())
        return;
    ShowMessageBox(this, L"No se ha podido leer la calibración del canal.", GetTitle(), wxOK | wxICON_ERROR);
    // A failed read ends the dialog with the error code after the message.
    RequestClose(RESULT_ERROR);
}

void DlgCalibracion::OnCancelar(wxCommandEvent&)
{
    RequestClose(RESULT_CANCELLED);
}

void DlgCalibracion::OnClose(wxCloseEvent&)
{
    RequestClose(RESULT_CANCELLED);
}
