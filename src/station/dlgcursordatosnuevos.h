#ifndef TARVELA_DLGCURSORDATOSNUEVOS_H
#define TARVELA_DLGCURSORDATOSNUEVOS_H

#include "dtlg_utils.h"
#include "station/dlgcursordatosnuevosgui.h"

class DataloggerManager;
class MainFrame;
class wxDataloggerResponseEvent;

// Shows the station's store cursor and new-data cursor, and moves the new-data cursor (where the
// next retrieval of new data starts).
class DlgCursorDatosNuevos : public DlgCursorDatosNuevosGui, public DataloggerHandlerDialog
{
public:
    DlgCursorDatosNuevos(MainFrame* parent, wxWindowID id, DataloggerManager* manager);

protected:
    void Finish(int code) override;
    void OnBeginProcessing() override;
    void OnEndProcessing() override;

private:
    void OnCursor(wxDataloggerResponseEvent& event);
    void OnDataloggerError(wxDataloggerResponseEvent& event);
    void OnDataloggerDone(wxDataloggerResponseEvent& event);
    void OnShow(wxShowEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnAceptar(wxCommandEvent& event);
    void OnCancelar(wxCommandEvent& event);

    DataloggerManager* m_manager;
    wxEvtHandler* m_prevHandler;
    // 0 while the store cursor is awaited, 1 once the new-data cursor has been asked for.
    int m_paso;

    wxDECLARE_EVENT_TABLE();
};

#endif
