#include "dlgcalibracion.h"

#include "dtlgmanager/dtlgmanager.h"
#include "dtlgmanager/orvaneevents.h"
#include "ids.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/msgdlg.h>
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
    m_manager->SetHandler(this);
}

void DlgCalibracion::Finish(int code)
{
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgCalibracion::OnShow(wxShowEvent& event)
{
    if (!event.IsShown())
        return;
    // A refused read leaves the fields empty: a table can still be typed and sent.
    if (m_manager->GetCalibration(m_nodo, m_canal))
        BeginProcessing();
}

void DlgCalibracion::OnChannelCalibration(wxOrvaneChannelCalibrationEvent& event)
{
    if (!TakeAnswer())
        return;
    m_calibracion = event.m_calibration;
    ShowCalibration();
}

void DlgCalibracion::ShowCalibration()
{
    const int last = std::min<int>(m_calibracion.m_numPoints, CALIBRATION_ROWS - 1);
    if (last == 0)
        return; // no calibration: the fields keep what they hold
    for (int i = 0; i <= last; ++i) {
        m_x[i]->SetValue(CalibrationText(m_calibracion.m_x[i]));
        m_y[i]->SetValue(CalibrationText(m_calibracion.m_y[i]));
    }
}

CalibrationRows DlgCalibracion::TypedRows() const
{
    CalibrationRows rows;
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
    const CalibrationReading reading = ReadCalibrationRows(TypedRows(), m_calibracion);
    if (!reading.error.empty()) {
        wxMessageBox(reading.error, GetTitle(), wxOK | wxICON_ERROR, this);
        return;
    }
    // The station's calibration is wiped only when the user says so.
    if (reading.points < 2 &&
        wxMessageBox(L"Con menos de dos puntos el canal queda sin calibración: se borrará la "
                     L"calibración del equipo.\n¿Desea continuar?",
                     GetTitle(), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return;
    m_btnAceptar->Disable();
    m_calibracion = reading.table;
    if (m_manager->SetCalibration(m_nodo, m_canal, &m_calibracion))
        BeginProcessing();
}

void DlgCalibracion::OnDataloggerDone(wxDataloggerResponseEvent&)
{
    if (TakeAnswer())
        RequestClose(RESULT_OK);
}

void DlgCalibracion::OnDataloggerError(wxDataloggerResponseEvent&)
{
    // A table the station did not take is said, also when the window was closed while it went
    // (the button is off only once the table has gone).
    if (m_processing && !m_btnAceptar->IsEnabled())
        m_closeCode = RESULT_ERROR;
    if (TakeAnswer())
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
