#include "station/dlgfechayhora.h"

#include "decoders/recordfields.h"
#include "dtlgmanager/dtlgmanager.h"
#include "ids.h"
#include "mainframe.h"
#include "modalwindows.h"
#include "station/datepicker.h"
#include "station/typedentries.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

wxBEGIN_EVENT_TABLE(DlgFechaYHora, DlgFechaYHoraGui)
    EVT_SHOW(DlgFechaYHora::OnShow)
    EVT_CLOSE(DlgFechaYHora::OnClose)
    EVT_BUTTON(ID_ACEPTAR, DlgFechaYHora::OnAceptar)
    EVT_BUTTON(ID_CANCELAR, DlgFechaYHora::OnCancelar)
    EVT_TIMER(ID_REPEATING_TIMER, DlgFechaYHora::OnTimer)
    EVT_BUTTON(ID_SINCRONIZAR, DlgFechaYHora::OnSincronizar)
    EVT_DATALOGGER_ERROR(wxID_ANY, DlgFechaYHora::OnDataloggerError)
    EVT_DATALOGGER_DONE(wxID_ANY, DlgFechaYHora::OnDataloggerDone)
    EVT_DATALOGGER_DATE_TIME(wxID_ANY, DlgFechaYHora::OnDateTime)
wxEND_EVENT_TABLE()

namespace {

// The day of the calendar as the date pickers hold it: noon, which every local day has.
wxDateTime PickerDate(const WallClock& c)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(c.day), static_cast<wxDateTime::Month>(c.month - 1),
                      c.year, 12);
}

// Whether the family's clock can hold the moment: it counts seconds from its records' epoch.
bool ClockHolds(bool orvane, const WallClock& c)
{
    const int64_t seconds = DateTimeToSeconds(c.day, c.month, c.year, c.hour, c.minute, c.second,
                                              orvane ? kOrvaneEpochYear : kSelvioEpochYear);
    return seconds >= 0 && seconds <= (orvane ? kOrvaneLastSecond : kSelvioLastSecond);
}

// What the technician types or picks in a station field is what "&Aceptar" sends: once edited, a
// field is left as it is, and the refresh also leaves alone the field that has the focus.
bool Refreshes(const wxWindow* field, const wxTextCtrl* text, bool reading)
{
    return !text->IsModified() && (reading || !field->HasFocus());
}

} // namespace

DlgFechaYHora::DlgFechaYHora(MainFrame* parent, wxWindowID id, DataloggerManager* manager,
                             const wxPoint& pos, const wxSize& size)
    : DlgFechaYHoraGui(parent, id, "Fecha y Hora", pos, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_frame(parent), m_timer(this, ID_REPEATING_TIMER), m_manager(manager),
      m_prevHandler(manager->GetHandler()), m_setEndsDialog(false)
{
    m_manager->SetHandler(this);
    UpdateClocks(false);
    m_timer.Start(1000, wxTIMER_CONTINUOUS);
    m_sincronizarUtc->SetValue(true);
    m_activarRefresco->SetValue(true);
    // Escape as the close box: "&Cancelar" does the same.
    SetEscapeId(ID_CANCELAR);
    Fit();
}

void DlgFechaYHora::Finish(int code)
{
    m_manager->SetHandler(m_prevHandler);
    EndModalRun(this, code);
}

void DlgFechaYHora::OnBeginProcessing()
{
    m_sincronizar->Enable(false);
    m_aceptar->Enable(false);
}

void DlgFechaYHora::OnEndProcessing()
{
    m_sincronizar->Enable(true);
    m_aceptar->Enable(true);
}

void DlgFechaYHora::UpdateClocks(bool reading)
{
    const wxDateTime now = m_frame->PcNow();
    m_fechaActual->SetDate(now);
    m_horaActual->ChangeValue(now.Format("%H:%M:%S"));

    // Nothing to run on before the first reading.
    if (!m_fechaHoraEquipo.IsValid())
        return;
    m_fechaHoraEquipo += wxTimeSpan::Second();
    if (!m_activarRefresco->IsChecked())
        return;
    if (Refreshes(m_fechaEquipo, m_fechaEquipo->GetTextCtrl(), reading))
        m_fechaEquipo->SetDate(PickerDate(DateTimeToWallClock(m_fechaHoraEquipo)));
    if (Refreshes(m_horaEquipo, m_horaEquipo, reading))
        m_horaEquipo->ChangeValue(m_fechaHoraEquipo.Format("%H:%M:%S", wxDateTime::UTC));
}

void DlgFechaYHora::ReadDateTime()
{
    if (m_manager->GetDateTime())
        BeginProcessing();
    else
        RequestClose(RESULT_ERROR);
}

void DlgFechaYHora::SendDateTime(const wxDateTime& when, bool endsDialog)
{
    m_setEndsDialog = endsDialog;
    if (m_manager->SetDateTime(when))
        BeginProcessing();
    else
        RequestClose(RESULT_ERROR);
}

void DlgFechaYHora::OnShow(wxShowEvent& event)
{
    if (FirstShow(event))
        ReadDateTime();
}

void DlgFechaYHora::OnClose(wxCloseEvent&)
{
    RequestClose(RESULT_CANCELLED);
}

void DlgFechaYHora::OnCancelar(wxCommandEvent&)
{
    RequestClose(RESULT_CANCELLED);
}

void DlgFechaYHora::OnTimer(wxTimerEvent&)
{
    UpdateClocks(false);
}

void DlgFechaYHora::OnSincronizar(wxCommandEvent&)
{
    // The PC's wall clock, or UTC's, field by field: converting the instant instead would be an
    // hour out next to a change of summer time.
    const wxDateTime now = m_frame->PcNow();
    const bool utc = m_sincronizarUtc->IsChecked();
    SendDateTime(WallClockToDateTime(DateTimeToWallClock(now, utc ? wxDateTime::UTC : wxDateTime::Local)), false);
}

void DlgFechaYHora::OnAceptar(wxCommandEvent&)
{
    int hour = 0, minute = 0, second = 0;
    if (!ParseTimeOfDay(m_horaEquipo->GetValue(), &hour, &minute, &second)) {
        ShowMessageBox(this, "Hora no valida", "Error", wxOK | wxICON_ERROR);
        return;
    }
    // The date from the picker, the time of day from the text.
    const wxDateTime date = m_fechaEquipo->GetDate();
    WallClock c = date.IsValid() ? DateTimeToWallClock(date, wxDateTime::Local) : WallClock();
    c.hour = hour;
    c.minute = minute;
    c.second = second;
    if (!date.IsValid() || !ClockHolds(dynamic_cast<OrvaneManager*>(m_manager) != nullptr, c)) {
        ShowMessageBox(this, "Fecha no valida", "Error", wxOK | wxICON_ERROR);
        return;
    }
    SendDateTime(WallClockToDateTime(c), true);
}

// Also after "&Cancelar": a set that failed is reported.
void DlgFechaYHora::OnDataloggerError(wxDataloggerResponseEvent&)
{
    EndWithFailure();
}

void DlgFechaYHora::OnDataloggerDone(wxDataloggerResponseEvent&)
{
    if (!TakeAnswer())
        return;
    if (m_setEndsDialog) {
        RequestClose(RESULT_OK);
        return;
    }
    // The station now runs on the PC's clock: what was typed gives way to its reading.
    m_fechaEquipo->GetTextCtrl()->DiscardEdits();
    m_horaEquipo->DiscardEdits();
    ReadDateTime();
}

void DlgFechaYHora::OnDateTime(wxDataloggerResponseEvent& event)
{
    if (!TakeAnswer())
        return;
    m_fechaHoraEquipo = event.GetDateTime(0);
    UpdateClocks(true);
}
