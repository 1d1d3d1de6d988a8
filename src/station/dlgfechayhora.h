#ifndef TARVELA_DLGFECHAYHORA_H
#define TARVELA_DLGFECHAYHORA_H

#include "dtlg_utils.h"
#include "station/dlgfechayhoragui.h"

#include <wx/datetime.h>
#include <wx/timer.h>

class DataloggerManager;
class MainFrame;
class wxDataloggerResponseEvent;

// The PC clock and the station clock side by side, refreshed every second. Sets the station
// clock to a typed time ("&Aceptar", which then ends the dialog) or to the PC clock in local
// time or UTC ("Sincronizar con hora actual", after which the clock is read again).
class DlgFechaYHora : public DlgFechaYHoraGui, public DataloggerHandlerDialog
{
public:
    DlgFechaYHora(MainFrame* parent, wxWindowID id, DataloggerManager* manager, const wxPoint& pos,
                  const wxSize& size);

protected:
    void Finish(int code) override;
    void OnBeginProcessing() override;
    void OnEndProcessing() override;

private:
    // reading: just after a reading of the station's clock.
    void UpdateClocks(bool reading);
    void ReadDateTime();
    // endsDialog: the set comes from "&Aceptar", and its answer ends the dialog.
    void SendDateTime(const wxDateTime& when, bool endsDialog);

    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnAceptar(wxCommandEvent& event);
    void OnCancelar(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnSincronizar(wxCommandEvent& event);
    void OnDataloggerError(wxDataloggerResponseEvent& event);
    void OnDataloggerDone(wxDataloggerResponseEvent& event);
    void OnDateTime(wxDataloggerResponseEvent& event);

    MainFrame* m_frame;
    wxTimer m_timer;
    // The station clock as last read and run on here, as the manager carries it
    // (dtlgmanager/wallclock.h); invalid until the first reading.
    wxDateTime m_fechaHoraEquipo;
    DataloggerManager* m_manager;
    wxEvtHandler* m_prevHandler;
    bool m_setEndsDialog;

    wxDECLARE_EVENT_TABLE();
};

#endif
